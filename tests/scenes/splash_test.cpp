/*
 * Plays the splash scene against a game that is ready, late, broken or not waited for, and checks
 * which logos appear, for how long, and whether the next scene or a quit follows. Logos are
 * pictures of different widths, so the shown sequence can be read as a string of digits. The
 * fixture writes the logos, an empty next scene and the settings; a test changes these before it
 * opens the splash.
 */
#include "scenes/splash/splash.h"

#include <gmock/gmock.h>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/reflection/type_builder.h"
#include "engine/application.h"
#include "engine/loop/time.h"
#include "engine/media/rigid_body.h"
#include "engine/platform/device.h"
#include "engine/ui/display/screen.h"
#include "framework/log/rd.h"
#include "framework/util/device.h"
#include "scenes/dialogs/user_private_controller.h"
#include "support/assets/packed_assets_test.h"
#include "support/scenes/scenes_test.h"

namespace lumbra {
namespace {

using engine::ui::RawImage;
using testing::HasSubstr;

class SplashScene : public support::ScenesTest {
protected:
    // A logo is known by its width.
    SplashScene() {
        // Logo number n is n pixels wide, which `Play` turns back into the digit n.
        for (int width = 1; width <= 5; ++width)
            builtin.Write(Format("resources/logo{0}.png", width), support::SolidPng({}, width));
        builtin.Write("scenes/Download.yaml", "[]");
        ServeSettings("{}");
    }

    // The logo lists come in through a YAML merge key, so a list given in `fields` takes
    // precedence over them. The text is appended at the indentation of the Splash fields and must
    // continue that mapping.
    void OpenSplash(const std::string& fields = "") const {
        Open("Splash", R"(
- name: Canvas
  Canvas:
  children:
    - name: Logo
      RawImage:
      Splash:
        <<: {LumbraLogos: [logo1, logo2, null, logo3], DmmLogos: [logo4, logo5]}
        fadeInDuration: 0.5
        stayDuration: 0.2
        fadeOutDuration: 0.5
        )" + fields);
    }

    static bool HasEnded() { return ActiveScene() != "Splash" || engine::Application::IsQuitRequested(); }

    /// Runs the splash to its end, and gives the logos that were fully visible.
    static std::string Play() {
        std::string seen;
        RunUntil([&] {
            // Comes first because the logo object is gone once the next scene has loaded.
            if (HasEnded()) return true;
            const auto& image = Find<RawImage>("Logo");
            const std::string logo = base::ToText(image.Rectangle().Size().x);
            // A logo stays fully visible for several frames, so its digit is added only if it is
            // not already the last one. Frames without a texture or in mid-fade do not count.
            if (image.GetTexture() && image.Alpha() == 1 && !seen.ends_with(logo)) seen += logo;
            return false;
        });
        return seen;
    }
};

TEST_F(SplashScene, ShowsThePlatformsLogosForAtLeastTheMinimumTime) {
    // A logo takes 0.5 + 0.2 + 0.5 = 1.2 seconds. Three make 3.6; one or two fall short and are
    // stretched to the minimum of 3. The null entry costs no time, and two of the platforms leave
    // out the first logo of their list.
    const std::tuple<ReleasePlatform, std::string, double> cases[] = {{ReleasePlatform::Lumbra, "23", 3},
                                                                      {ReleasePlatform::Oskavi, "123", 3.6},
                                                                      {ReleasePlatform::U8Combain, "5", 3},
                                                                      {ReleasePlatform::DMM, "45", 3}};
    Game& game = CreateGame();
    for (const auto& [platform, logos, seconds] : cases) {
        SCOPED_TRACE(base::ToText(platform));
        game.platform = platform;
        OpenSplash("waitForGameBootstrap: false");
        const double start = engine::Time::Real();
        EXPECT_TRUE(Find<RawImage>("Logo").GetTexture());
        // The first logo is already set when the scene opens but has hardly begun to fade in.
        EXPECT_LT(Find<RawImage>("Logo").Alpha(), 0.1);

        EXPECT_EQ(Play(), logos);
        EXPECT_NEAR(engine::Time::Real() - start, seconds + 0.1, 0.15);
        EXPECT_EQ(ActiveScene(), "Download");
    }
    // The splash was told not to wait, so it moves on although the bootstrap has not completed.
    EXPECT_FALSE(Game::IsBootstrapCompleted());
    // Reported once over the four runs, unlike the permission, which is logged in each of them.
    EXPECT_EQ(ConsoleCount("submitExtraData:12 first_open"), 1);
    EXPECT_EQ(ConsoleCount("Permission granted"), 4);
}

TEST_F(SplashScene, WaitsForALateGameAndStartsTheSystems) {
    builtin.Write("resources/Privacy.template.yaml", "{name: Privacy, UserPrivateController: }");
    engine::ui::Screen::SetSafeArea(engine::Rect{80, 20, 1190, 700});
    OpenSplash("userPrivate: !asset Privacy");
    // The splash spends five seconds without any game and must still pick up the one created
    // afterwards.
    Advance(5);
    CreateGame();

    RunUntil(Game::IsBootstrapCompleted);
    // The field was given a template; by now it refers to an instance under the canvas, kept
    // hidden.
    const engine::SceneObject& privacy = Find<Splash>("Logo").userPrivate->Owner();
    EXPECT_EQ(privacy.GetTransform().Parent()->Name(), "Canvas");
    EXPECT_FALSE(privacy.IsActive());
    EXPECT_TRUE(engine::Device::NeverSleeps());
    EXPECT_FALSE(engine::Physics::autoSimulation);
    EXPECT_THAT(*RD::logs, HasSubstr("isfirstRunning = True  firstRunning值 =0"));
    EXPECT_THAT(*RD::logs, HasSubstr(kAppVersion));

    Play();
    EXPECT_EQ(ActiveScene(), "Download");
    // The left edge of 80 is taken over, the lower edge of 20 is not.
    EXPECT_EQ(DeviceInfo::minPosition, (engine::Vector2{80, 0}));
    EXPECT_EQ(DeviceInfo::screenSize, (engine::Vector2{1120, 720}));
}

TEST_F(SplashScene, WithoutLogosWaitsOneSecondOnly) {
    CreateGame();
    OpenSplash("LumbraLogos: []");
    // Waits for the logo part alone, which without logos lasts one second instead of the minimum
    // of three.
    RunUntil([&] { return ConsoleHas("Logo sequence completed: True"); });
    EXPECT_NEAR(engine::Time::Real(), 1, 0.1);
}

TEST_F(SplashScene, AFailedBootstrapQuitsOnceTheLogosHaveEnded) {
    server.Serve("/line*", R"({"and0.0.1": {}})");
    CreateGame();
    OpenSplash();

    // The bootstrap's failure does not cut the logos short; both still play before the splash ends
    // by quitting.
    EXPECT_EQ(Play(), "23");
    EXPECT_EQ(ActiveScene(), "Splash");
    EXPECT_TRUE(ConsoleHas("Sequence failed - Logo: True, Bootstrap: False"));
}

/// Fails, once, when it is given the third logo.
class BrittleImage : public RawImage {
public:
    void SetVerticesDirty() override {
        RawImage::SetVerticesDirty();
        // `exchange` returns the old flag and sets it, so the first call with the texture 3 pixels
        // wide throws and later ones pass. The texture is checked first because there may be none
        // yet.
        if (GetTexture() && GetTexture()->Width() == 3 && !std::exchange(_failed, true)) throw base::Exception("no");
    }

private:
    bool _failed = false;
};

TEST_F(SplashScene, AnErrorAmongTheLogosQuits) {
    base::Register<BrittleImage>("BrittleImage", [](auto& type) { type.template Base<RawImage>(); });
    CreateGame();
    Open("Splash", "[{name: Logo, BrittleImage: , Splash: {LumbraLogos: [logo1, logo2, logo3]}}]");
    RunUntil(HasEnded);
    // The reverse of the failed bootstrap: either part alone is enough to fail the sequence.
    EXPECT_TRUE(ConsoleHas("Sequence failed - Logo: False, Bootstrap: True"));
}

TEST_F(SplashScene, AnErrorInTheStartRoutineQuits) {
    // Takes away the scene that follows the splash, so the failure arises in the start routine and
    // not in a logo or the settings.
    base::DeleteFile(builtin / "scenes/Download.yaml");
    CreateGame();
    OpenSplash();

    Play();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_TRUE(ConsoleHas("[Splash] ❌ Background bootstrap failed: "));
}

}  // namespace
}  // namespace lumbra
