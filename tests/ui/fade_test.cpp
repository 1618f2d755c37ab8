/*
 * Runs a Fade on simulated frames and checks pixels, alpha, state and the order of its callbacks.
 * AddFade hooks both after-fade events so that they add the fade's state at that moment to story,
 * and done adds its own word. One string comparison then proves what was called, how often and in
 * what order, and an empty story proves that a cut-off fade told nobody.
 */
#include "ui/components/fade.h"

#include "base/text/format.h"
#include "engine/loop/time.h"
#include "support/ui/widget_test.h"

namespace lumbra {
namespace {

using enum Fade::EFadeState;

class FadeTest : public support::WidgetTest {
protected:
    Fade& AddFade(const std::string& yaml) {
        auto& fade = Add<Fade>(yaml);
        fade.OnAfterFadeIn += [this, &fade] { story += base::Format("in:{0} ", fade.fadeState); };
        fade.OnAfterFadeOut += [this, &fade] { story += base::Format("out:{0} ", fade.fadeState); };
        return fade;
    }

    std::string story;
    base::Callback<void()> done = [this] { story += "done "; };
};

TEST_F(FadeTest, FadesEachKindOfTargetInRealTime) {
    // Game time stands still, so a fade that finishes here must run on real time.
    engine::Time::SetScale(0);
    for (const auto& [kind, components] : {std::pair{"CavnasGroup", "CanvasGroup: {}, Image: {}"},
                                           {"Image", "Image: {}"},
                                           {"RawImage", "RawImage: {}"}}) {
        story.clear();
        auto& fade = AddFade(base::Concat("{Fade: {Duration: 1, target: Panel, fadeTargetType: ", kind,
                                          "}, children: [{name: Panel, active: false, ", components, "}]}"));
        fade.FadeIn(done);
        Advance(0.25);
        // A quarter of the one-second Duration gives alpha 0.25, and 0.25 * 255 = 63.75, hence 64.
        EXPECT_NEAR(support::PixelAt(support::CenterOf(canvas)).g, 64, 1) << kind;
        Advance(0.8);
        fade.FadeOut(done);
        Advance(0.25);
        EXPECT_NEAR(fade.Alpha(), 0.75, 1e-3) << kind;
        Advance(0.8);
        EXPECT_EQ(story, "in:FadingIn done out:FadingOut done ") << kind;
        EXPECT_FALSE(fade.Owner().FindChild("Panel")->IsActive()) << kind;
    }
    EXPECT_EQ(ConsoleText(engine::LogType::Error), "");
}

TEST_F(FadeTest, RefusesWhileFadingAndCallsBackAtOnceWhenThere) {
    // PlayOnEnable has a fade running already, so the next two calls are refused and their
    // callbacks dropped. The single done comes from the last FadeIn, which finds the fade complete
    // and raises no event.
    auto& fade = AddFade("{CanvasGroup: {}, Fade: {target: ., PlayOnEnable: true}}");
    fade.FadeIn(done);
    fade.FadeOut(done);
    EXPECT_TRUE(ConsoleHas("FadeIn failed! Can not fade in before last fade operation complete!"));
    Advance(0.7);
    EXPECT_TRUE(ConsoleHas("FadeRoutine: onComplete="));
    fade.FadeIn(done);
    EXPECT_EQ(story, "in:FadingIn done ");
}

TEST_F(FadeTest, CompletesWhenItHidesItsOwnObjectAndCanGoStraightBack) {
    auto& fade = AddFade("{Fade: {target: ., Duration: 0}}");
    fade.FadeIn(done);
    EXPECT_EQ(story, "in:FadingIn done ");
    EXPECT_TRUE(ConsoleHas("Can not get CanvasGroup!"));

    fade.Duration = 0.1f;
    // The callback can start the next fade because the state has left FadingOut by then, whereas
    // the events still see FadingIn or FadingOut.
    fade.FadeOut([&] { fade.FadeIn(done); });
    Advance(0.3);
    EXPECT_EQ(story, "in:FadingIn done out:FadingOut in:FadingIn done ");
    EXPECT_EQ(fade.fadeState, FadeInComplete);
}

TEST_F(FadeTest, IsNotLeftFadingWhenCutOff) {
    auto& fade = AddFade("{active: false, Fade: {target: Panel}, children: [{name: Panel, CanvasGroup: {}}]}");
    fade.FadeIn(done);
    EXPECT_EQ(fade.fadeState, FadeOutComplete);

    fade.Setup(true);
    fade.FadeOut(done);
    Step();
    fade.Owner().SetActive(false);
    EXPECT_EQ(fade.fadeState, FadeInComplete);

    fade.Setup(true);
    fade.FadeOut(done);
    // Setup wins over a fade under way: the second that follows must not let the old fade move
    // alpha or call done.
    fade.Setup(false);
    Advance(1);
    EXPECT_EQ(fade.fadeState, FadeOutComplete);
    EXPECT_EQ(fade.Alpha(), 0);
    EXPECT_FALSE(fade.Owner().IsActive());
    EXPECT_EQ(story, "");
}

}  // namespace
}  // namespace lumbra
