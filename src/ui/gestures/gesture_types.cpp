/*
 * Lists the fields of the hold and tap goals for reflection and registers them, with the two
 * touch-anywhere components, under string names.
 */
#include "base/reflection/type_builder.h"
#include "ui/gestures/hold_goal.h"
#include "ui/gestures/tap_goal.h"
#include "ui/gestures/touch_anywhere.h"
#include "ui/widget_types.h"

namespace lumbra {

using base::Register;
using base::TypeBuilder;

void Framework::HoldGoal::Reflect(TypeBuilder<HoldGoal>& type) {
    // The event id and the callback are not listed, so they have to be set through their setters.
    type.Base<engine::Component>().Field<&HoldGoal::duration>("duration");
}

void Framework::TapGoal::Reflect(TypeBuilder<TapGoal>& type) {
    type.Base<engine::Component>().Field<&TapGoal::tapCount>("tapCount").Field<&TapGoal::duration>("duration");
}

void RegisterGestureTypes() {
    Register<Framework::HoldGoal>("Framework.HoldGoal");
    Register<Framework::TapGoal>("Framework.TapGoal");
    // The touch-anywhere types list no fields of their own here.
    Register<Framework::UI::TouchAnywhereToContinue>("Framework.UI.TouchAnywhereToContinue");
    Register<Framework::UI::TouchAnywhereToClose>("Framework.UI.TouchAnywhereToClose");
}

}  // namespace lumbra
