#include "ui/gestures/touch_anywhere.h"

#include "engine/loop/time.h"
#include "engine/ui/input/input.h"
#include "ui/screens/ui_manager.h"

namespace lumbra::Framework::UI {

using engine::ui::Input;

// When a cached dialog comes back, neither the touch that closed it nor the click that opens it is meant for this.
void TouchAnywhereToContinue::OnEnable() {
    _touched = false;
    _enabledInFrame = engine::Time::FrameCount();
}

void TouchAnywhereToContinue::OnUpdate() {
    if (engine::Time::FrameCount() == _enabledInFrame) return;
    if (Input::WentUp(engine::ui::Key::MouseLeft)) _onTouch.Raise();
    const bool wasTouched = std::exchange(_touched, !Input::Touches().empty());
    if (wasTouched && !_touched) _onTouch.Raise();
}

void TouchAnywhereToClose::OnStart() { onTouch() += base::Bind<&TouchAnywhereToClose::Close>(this); }

void TouchAnywhereToClose::OnDestroy() { onTouch() -= base::Bind<&TouchAnywhereToClose::Close>(this); }

void TouchAnywhereToClose::Close() { UIManager::CloseDialog(false); }

}  // namespace lumbra::Framework::UI
