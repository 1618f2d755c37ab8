#pragma once

#include "base/event.h"

namespace engine {

/// The steps of a frame, in their order.
enum class Phase {
    Input,
    /// Posted work runs just before this phase's handlers, first in, first out.
    Continuations,
    Scenes,
    Start,
    /// Runs once for each physics step that is due, so not in every frame.
    Physics,
    Update,
    /// Waits for a frame or a time end just before this phase's handlers.
    Routines,
    LateUpdate,
    Layout,
    /// Runs only in frames that fall on a display tick.
    Draw,
    EndOfFrame,
    Cleanup,
};

/// The frame loop. It sleeps until the next display tick or until work is posted, and then runs a frame at once.
/// Frames therefore come at no fixed rate: code that waits for I/O awaits it and never polls for it.
/// Main thread only, unless said otherwise.
class Loop {
public:
    static constexpr double kTick = 1.0 / 60;

    /// An error in one handler goes to the console and does not keep the others from running.
    static base::Event<>& On(Phase phase);

    /// Runs `work` on the main thread in the next frame, and wakes the loop for it. Any thread.
    static void Post(base::Callback<void()> work);
    /// Any thread.
    [[nodiscard]] static bool IsMainThread();
    /// True in the first frame after each display tick, and in every frame on the manual clock.
    [[nodiscard]] static bool IsDisplayTick();

    /// Runs frames until the application is asked to quit.
    static void Run();
    static void RunFrame();
    /// Sleeps for at most `seconds` of real time. True as soon as posted work is waiting.
    static bool WaitForWork(double seconds);
    /// Whether any `BackgroundWork` exists.
    [[nodiscard]] static bool IsAwaitingBackgroundWork();

private:
    friend class Engine;
    static void Start();
    static void Stop();
};

/// Exists while another thread does something whose result it will post, and ends after that post.
/// Whoever steps the loop by hand learns from it that waiting is worthwhile.
class BackgroundWork {
public:
    BackgroundWork();
    BackgroundWork(const BackgroundWork&) : BackgroundWork() {}
    BackgroundWork& operator=(const BackgroundWork&) = default;
    ~BackgroundWork();
};

}  // namespace engine
