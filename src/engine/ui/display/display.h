#pragma once

#include <memory>
#include <string>

#include "base/object.h"

namespace engine::ui {

class Window;

struct DisplayOptions {
    /// Off screen unless set.
    bool windowed = false;
    std::string title;
    int width = 1280;
    int height = 720;
};

/// Joins the UI to the loop: it takes in input as a frame begins, and updates the canvases after the late updates.
///
/// A window is drawn at most once for each display tick, and only when its picture changed. Off screen nothing is
/// drawn until a capture is asked for. There is one at a time, owned by the engine. Main thread only.
class Display : public base::Object {
public:
    /// Throws InvalidOperationError when a window is wanted and cannot be opened.
    explicit Display(const DisplayOptions& options);
    ~Display() override;

private:
    void TakeInput();
    void Draw();
    void ShowInWindow();

    std::unique_ptr<Window> _window;
    double _restUntil = 0;
};

}  // namespace engine::ui
