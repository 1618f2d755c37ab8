#include "engine/tween/tween.h"

#include "engine/loop/time.h"
#include "support/engine/engine_test.h"
#include "support/engine/near.h"
#include "support/engine/ui_driver.h"

namespace engine {
namespace {

class TweenTest : public support::EngineTest {
protected:
    ui::Graphic& logo = support::AddElement<ui::Graphic>(support::MakeCanvas());
    Transform& transform = logo.GetTransform();
};

TEST_F(TweenTest, PlaysEachStepFromWhereTheLastEndedInGameTime) {
    logo.SetAlpha(0);
    const Tween tween = Tween::Play(logo, {AlphaTo(logo, 1, 1), Hold(2), AlphaTo(logo, 0.2f, 1)});
    Advance(0.25);
    EXPECT_NEAR(logo.Alpha(), 0.25, 1e-3);

    Time::SetScale(0);
    Advance(1);
    EXPECT_NEAR(logo.Alpha(), 0.25, 1e-3);

    Time::SetScale(1);
    Advance(3.25);
    EXPECT_NEAR(logo.Alpha(), 0.6, 1e-3);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_TRUE(Await(tween.Ended()));
    EXPECT_EQ(logo.Alpha(), 0.2f);
}

TEST_F(TweenTest, KillingByTargetLeavesTheValueAndOtherTweens) {
    const Tween shrink = Tween::Play(transform, {ScaleTo(transform, 0, 1)});
    const Tween fade = Tween::Play(logo, {AlphaTo(logo, 0, 0), AlphaTo(logo, 1, 1)});
    Advance(0.5);
    Tween::KillAll(transform);
    EXPECT_FALSE(Await(shrink.Ended()));
    EXPECT_TRUE(Await(fade.Ended()));
    EXPECT_TRUE(support::Near(transform.LocalScale(), Vector3::All(0.5f)));
}

TEST_F(TweenTest, EndsWithItsTarget) {
    const Tween tween = Tween::Play(logo, {AlphaTo(logo, 0, 100)});
    Step();
    Destroy(&logo.Owner());
    Step(2);
    ASSERT_TRUE(tween.Ended().IsDone());
    EXPECT_FALSE(tween.Ended().Result());
}

}  // namespace
}  // namespace engine
