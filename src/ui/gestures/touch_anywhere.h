#pragma once

#include <cstdint>

#include "base/event.h"
#include "engine/scene/component.h"

namespace lumbra::Framework::UI {

/// Fires when a click ends, or the last finger leaves the screen, wherever that is.
class TouchAnywhereToContinue : public engine::Component {
public:
    [[nodiscard]] base::Event<>& onTouch() { return _onTouch; }

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    base::Event<> _onTouch;
    bool _touched = false;
    std::int64_t _enabledInFrame = 0;
};

/// Closes the current dialog on a click or touch anywhere, unless that dialog cannot be interrupted.
class TouchAnywhereToClose : public TouchAnywhereToContinue {
protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Close();
};

}  // namespace lumbra::Framework::UI
