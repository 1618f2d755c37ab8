#include "framework/ui/ui_fit.h"

#include <algorithm>

#include "base/reflection/type_builder.h"
#include "engine/async/waits.h"
#include "framework/ui/transform_extensions.h"

namespace lumbra {

void UIFit::Apply() { Resize(fit); }

engine::Task<> UIFit::ApplyCoroutine() {
    co_await engine::EndOfFrame();
    Apply();
}

void UIFit::ApplyFit() { Resize(Fit::Fit); }

void UIFit::ApplyFill() { Resize(Fit::Fill); }

bool UIFit::EqualSize() const {
    const auto own = TransformExtensions::RectTransform(*this);
    return own && target && own->Size().x == target->Size().x && own->Size().y == target->Size().y;
}

void UIFit::OnStart() { Apply(); }

void UIFit::Resize(Fit mode) {
    const auto own = TransformExtensions::RectTransform(*this);
    if (!own || !target || EqualSize()) return;
    const engine::Vector2 size = own->Size();
    if (size.x == 0 || size.y == 0) return;

    const float rx = target->Size().x / size.x;
    const float ry = target->Size().y / size.y;
    own->SetSize(size * (mode == Fit::Fit ? std::min(rx, ry) : std::max(rx, ry)));
}

void UIFit::Reflect(base::TypeBuilder<UIFit>& type) {
    type.Base<Component>().Field<&UIFit::fit>("fit").Field<&UIFit::target>("target");
}

}  // namespace lumbra
