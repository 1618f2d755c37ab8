#pragma once

#include "base/enum_names.h"
#include "engine/async/task.h"
#include "engine/scene/component.h"
#include "engine/ui/rectangle_transform.h"

namespace lumbra {

/// Resizes its own rectangle, keeping its proportions, to cover a target rectangle or to stay inside it. Without a
/// target, or with a width or height of zero, it does nothing. Main thread only.
class UIFit : public engine::Component {
public:
    enum class Fit { Fill, Fit };

    Fit fit = Fit::Fill;
    base::Handle<engine::ui::RectangleTransform> target;

    void Apply();
    /// A routine for the caller to start: applies at the end of the frame, once the layout has settled.
    engine::Task<> ApplyCoroutine();
    void ApplyFit();
    void ApplyFill();
    [[nodiscard]] bool EqualSize() const;

    static void Reflect(base::TypeBuilder<UIFit>& type);

protected:
    void OnStart() override;

private:
    void Resize(Fit mode);
};

ENUM_NAMES(UIFit::Fit, Fill, Fit)

}  // namespace lumbra
