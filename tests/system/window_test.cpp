#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "support/system/system_test.h"
#include "support/system/virtual_display.h"

namespace {

using engine::Texture;
using support::Outcome;
using support::Program;

/// How far two pictures of one size are apart, in their colour.
struct Difference {
    /// Of the three channels of every pixel, from 0 to 255.
    double mean = 0;
    /// The share of the pixels of which a channel is off by more than a blend's rounding.
    double shareOff = 0;
};

Difference Compare(const Texture& one, const Texture& other) {
    constexpr int kRounding = 32;
    const auto a = one.Pixels();
    const auto b = other.Pixels();
    double sum = 0;
    size_t off = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int red = std::abs(a[i].r - b[i].r);
        const int green = std::abs(a[i].g - b[i].g);
        const int blue = std::abs(a[i].b - b[i].b);
        sum += red + green + blue;
        if (std::max({red, green, blue}) > kRounding) ++off;
    }
    const auto count = static_cast<double>(a.size());
    return {sum / (3 * count), static_cast<double>(off) / count};
}

/// The window draws with the graphics device, the capture in memory: the edges of shapes may round otherwise. A black
/// window is off by 68 on average from the game's frame.
testing::AssertionResult IsAlike(const Texture& shown, const Texture& captured) {
    if (shown.Size() != captured.Size()) return testing::AssertionFailure() << "of another size";
    const Difference difference = Compare(shown, captured);
    if (difference.mean < 2 && difference.shareOff < 0.01) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "off by " << difference.mean << " on average, and " << difference.shareOff
                                       << " of the pixels more than a rounding";
}

class Window : public support::SystemTest {
protected:
    static void ExpectNoErrors(const Outcome& outcome) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
        // For a window the video library opens the desktop's message bus, whose library leaves memory that the leak
        // check reports at the end.
        return;
#endif
#endif
        EXPECT_EQ(outcome.errors, "");
    }
};

TEST_F(Window, ShowsInAnXServerWhatItCapturesOffScreenOfTheSameFrame) {
    if (const auto missing = support::VirtualDisplay::Missing()) GTEST_SKIP() << *missing;
    const std::string player = PlayerCommand({})[0];
    const support::TempFolder pictures;
    const Arguments road{"--builtin", builtin.Path(), "--size", "640x360", "--answer", "confirm"};

    // The game's first frame off screen, from a run of its own: the frame that the window is to come to.
    const support::TempFolder elsewhere;
    Arguments offScreen{player,    "--data", elsewhere.Path(), "--headless",
                        "--until", "Ready",  "--screenshot",   pictures / "expected.png"};
    offScreen.insert(offScreen.end(), road.begin(), road.end());
    ASSERT_EQ(Program(offScreen).Wait().exitCode, 0);
    const auto expected = Texture::FromPng(pictures.Read("expected.png"));

    const support::VirtualDisplay display(800, 600);
    Arguments windowed{
        "/usr/bin/env", "-u",        "WAYLAND_DISPLAY", "DISPLAY=" + display.Name(), "SDL_VIDEODRIVER=x11", player,
        "--data",       data.Path(), "--screenshot",    pictures / "ready.png"};
    windowed.insert(windowed.end(), road.begin(), road.end());
    Program game(windowed);
    ASSERT_TRUE(game.WaitForOutput("sample game ready: patch 2\n")) << game.Wait().errors;

    // The line comes before the frame is drawn. A black, a stale or a wrong window never comes to it.
    std::optional<base::Handle<Texture>> shown;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!(shown && IsAlike(**shown, *expected)) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        shown = display.Capture("Lumbra");
    }
    ASSERT_TRUE(shown) << "no window";
    ASSERT_EQ((*shown)->Size(), expected->Size()) << "the window is not of the size asked for";
    ASSERT_TRUE(IsAlike(**shown, *expected)) << "the window never showed the game's frame";

    // What the running game captures of the frame that the window shows: its screenshot is taken at the end.
    game.Signal(SIGTERM);
    const Outcome outcome = game.Wait();
    EXPECT_THAT(outcome.output, testing::HasSubstr("scene: Download\ndialog: "));
    ExpectNoErrors(outcome);
    const auto captured = Texture::FromPng(pictures.Read("ready.png"));
    EXPECT_TRUE(IsAlike(**shown, *captured));
}

}  // namespace
