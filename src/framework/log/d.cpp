#include "framework/log/d.h"

#include "engine/scene/transform.h"

namespace lumbra {

bool D::_enable = false;
D::LogHandler D::_logHandler;

std::optional<std::string> D::FullPath(const base::Handle<engine::Transform>& t) {
    if (!t) return std::nullopt;
    const auto parentPath = FullPath(t->Parent());
    return parentPath ? *parentPath + "/" + t->Name() : t->Name();
}

std::optional<std::string> D::TextOf(const ZORVLogger::LogField& object) {
    const ZORVLogger::LogValue value = object.Copy();
    if (value.kind == ZORVLogger::LogValue::Kind::Null) return std::nullopt;
    return value.ToString();
}

void D::Write(engine::LogType type, const ZORVLogger::LogField& object) {
    if (!_enable) return;
    const auto text = TextOf(object);
    engine::Console::Write(type, text.value_or("null"));
    _logHandler(type, text);
}

}  // namespace lumbra
