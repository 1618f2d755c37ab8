#include "framework/log/zorv_debug.h"

#include "engine/scene/object.h"

namespace lumbra::ZORVLogger::Integration {
namespace {

std::string_view EventOf(LogLevel level) {
    return level == LogLevel::Debug ? "Debug.Log" : level == LogLevel::Warning ? "Debug.LogWarning" : "Debug.LogError";
}

std::string_view FormatEventOf(LogLevel level) {
    if (level == LogLevel::Debug) return "Debug.LogFormat";
    return level == LogLevel::Warning ? "Debug.LogWarningFormat" : "Debug.LogErrorFormat";
}

std::string MessageOf(LogValue value) {
    if (value.kind == LogValue::Kind::Text) return std::move(value.text);
    return value.kind == LogValue::Kind::Null ? "null" : value.ToString();
}

}  // namespace

std::string ZORVDebug::Context::Name() const { return object && !object->IsDestroyed() ? object->Name() : "null"; }

void ZORVDebug::Assert(bool condition, std::optional<std::string_view> message, Location where) {
    if (!condition) ZORVLog::Fatal("Assert.Failed", {{"message", message.value_or("Assertion failed")}}, where);
}

void ZORVDebug::LogException(const std::exception& exception, Location where) {
    ZORVLog::Exception(exception, {}, where);
}

void ZORVDebug::LogException(const std::exception& exception, Context context, Location where) {
    ZORVLog::Exception(exception, {{"context", context.Name()}}, where);
}

void ZORVDebug::Write(LogLevel level, LogField message, const Context* context, Location where) {
    if (!ZORVLog::IsEnabled(level)) return;
    const std::string text = MessageOf(message.Copy());
    if (context) {
        ZORVLog::Log(level, EventOf(level), {{"message", text}, {"context", context->Name()}}, where);
    } else {
        ZORVLog::Log(level, EventOf(level), {{"message", text}}, where);
    }
}

void ZORVDebug::WriteFormat(LogLevel level, const Pattern& format, std::initializer_list<base::FormatArgument> args) {
    if (!ZORVLog::IsEnabled(level)) return;
    const std::string text = base::FormatList(format.text, {args.begin(), args.size()});
    ZORVLog::Log(level, FormatEventOf(level), {{"message", text}}, format.where);
}

}  // namespace lumbra::ZORVLogger::Integration
