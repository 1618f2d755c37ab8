#pragma once

#include <cstdint>

namespace engine {

/// The engine's clocks, in seconds since its start. All but `Real` stand still within a frame.
/// Main thread only, except `Real` and `FrameCount`.
class Time {
public:
    /// Game time: it runs at `Scale` times the speed of the unscaled clock.
    [[nodiscard]] static double Scaled();
    [[nodiscard]] static double Unscaled();
    [[nodiscard]] static double Real();

    /// The time between the previous frame and this one.
    [[nodiscard]] static float Delta();
    [[nodiscard]] static float UnscaledDelta();
    /// The length of a physics step.
    [[nodiscard]] static constexpr float FixedDelta() { return 0.02f; }
    /// 0 before the first frame.
    [[nodiscard]] static int64_t FrameCount();

    [[nodiscard]] static float Scale();
    static void SetScale(float scale);

    /// On the manual clock, real time passes only through `AdvanceManualClock`.
    [[nodiscard]] static bool IsManual();
    static void AdvanceManualClock(double seconds);

private:
    friend class Engine;
    friend class Loop;
    static void Start(bool manual);
    static void BeginFrame();
};

}  // namespace engine
