/*
 * Lets a test play a video for some time and then name the colour it shows, read from a screen
 * capture through `PixelAt`.
 */
#include "support/engine/test_video.h"

#include "engine/loop/time.h"
#include "support/engine/engine_test.h"
#include "support/engine/ui_driver.h"

namespace support {

std::string TestVideoPath() { return TEST_VIDEO; }

void Watch(double seconds) {
    struct Stepper : EngineTest {
        using EngineTest::Settle;
        using EngineTest::Step;
    };
    // The end is fixed before the first tick on the unscaled clock, so zero seconds run no tick,
    // and the last tick may overshoot.
    for (const double end = engine::Time::Unscaled() + seconds; engine::Time::Unscaled() < end; Stepper::Step())
        Stepper::Settle();
}

std::string ColourAt(engine::Vector2 screenPoint) {
    constexpr int kTolerance = 12;
    const engine::Pixel pixel = PixelAt(screenPoint);
    // The bound is exclusive: (244, 11, 0) still counts as red, while (243, 0, 0) is another
    // colour.
    const auto is = [pixel](int r, int g, int b) {
        return std::abs(pixel.r - r) < kTolerance && std::abs(pixel.g - g) < kTolerance &&
               std::abs(pixel.b - b) < kTolerance;
    };
    if (is(255, 0, 0)) return "red";
    if (is(0, 255, 0)) return "green";
    if (is(0, 0, 255)) return "blue";
    return is(0, 0, 0) ? "black" : "another colour";
}

}  // namespace support
