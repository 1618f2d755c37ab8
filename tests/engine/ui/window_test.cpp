/*
 * Runs the whole engine against a real SDL window with a software renderer, reading pixels back
 * and pushing SDL events. Open starts the engine on a chosen video driver, and Push queues an
 * event and runs one frame so that it takes effect. The clock is manual and frames are run by
 * hand.
 */
#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

#include "base/exception.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/loop/loop.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/display/screen.h"
#include "engine/ui/image.h"
#include "support/base/temp_folder.h"
#include "support/engine/ui_driver.h"

namespace engine::ui {
namespace {

class WindowTest : public testing::Test {
protected:
    void Open(const char* driver) {
        // SDL reads these variables as it starts, so they must be set before the engine is
        // created.
        setenv("SDL_VIDEODRIVER", driver, 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        engine.emplace(EngineOptions{.builtinFolder = folder.Path(),
                                     .dataFolder = folder.Path(),
                                     .manualClock = true,
                                     .display = {.windowed = true, .width = 200, .height = 100}});
    }

    static void Push(SDL_Event event) {
        SDL_PushEvent(&event);
        Loop::RunFrame();
    }

    // SDL numbers its windows from 1, so this finds the first one.
    static SDL_Window* TheWindow() { return SDL_GetWindowFromID(1); }

    /// The window's own pixel, from the top left.
    static Pixel Shown(int x, int y) {
        Pixel pixel;
        const SDL_Rect area{x, y, 1, 1};
        SDL_RenderReadPixels(SDL_GetRenderer(TheWindow()), &area, SDL_PIXELFORMAT_RGBA32, &pixel, sizeof pixel);
        return pixel;
    }

    // Declared before the engine and therefore destroyed after it, so the folder outlives its
    // user.
    support::TempFolder folder;
    std::optional<Engine> engine;
};

TEST_F(WindowTest, ShowsTheCanvasFollowsItsSizeTakesClicksAndQuitsWhenClosed) {
    Open("dummy");
    Image& image = support::AddElement<Image>(support::MakeCanvas(), {-10, -10}, {20, 20});
    // Anchored to the top right corner, the image covers x 180 to 199 and y 0 to 19 of the first
    // window. At a width of 300 it moves to 280 to 299, and its old place turns black.
    image.Rectangle().SetAnchors({1, 1}, {1, 1});
    image.SetColor(Color::Red());
    Button& button = *image.Owner().AddComponent<Button>();
    int clicks = 0;
    button.onClick += [&] { ++clicks; };
    Loop::RunFrame();
    EXPECT_EQ(Shown(190, 10), (Pixel{255, 0, 0, 255}));

    SDL_SetWindowSize(TheWindow(), 300, 150);
    Loop::RunFrame();
    EXPECT_EQ(Screen::Size(), (Vector2{300, 150}));
    EXPECT_EQ(Shown(190, 10), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(Shown(290, 10), (Pixel{255, 0, 0, 255}));

    // Press and release use opposite corner pixels of the button, 299,0 and 280,19, so an error of
    // one pixel or a flipped y would lose the click.
    Push({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .state = SDL_PRESSED, .x = 299, .y = 0}});
    Push({.button = {.type = SDL_MOUSEBUTTONUP, .button = SDL_BUTTON_LEFT, .state = SDL_RELEASED, .x = 280, .y = 19}});
    EXPECT_EQ(clicks, 1);

    EXPECT_FALSE(Application::IsQuitRequested());
    Push({.type = SDL_QUIT});
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(WindowTest, AMissingDisplayIsAnErrorThatLeavesNothingStarted) {
    // The constructor throws inside emplace, so `engine` stays empty and there is nothing to tear
    // down.
    EXPECT_THROW(Open("none-such"), base::InvalidOperationError);
    EXPECT_FALSE(Application::IsPlaying());
}

}  // namespace
}  // namespace engine::ui
