/*
 * Sends raw mouse and touch input to the gesture components and checks when they fire. The fixture
 * observes kGoalEvent, which adds "e" to fired, and a goal's own callback adds "c", so "ec" means
 * that both came once and the event came first. TakeFired empties the record between rounds,
 * because the loops reuse one component.
 */
#include "engine/loop/time.h"
#include "engine/platform/device.h"
#include "framework/events/event_center.h"
#include "support/ui/widget_test.h"
#include "ui/gestures/hold_goal.h"
#include "ui/gestures/tap_goal.h"
#include "ui/gestures/touch_anywhere.h"

namespace lumbra::Framework {
namespace {

using engine::ui::Key;
using engine::ui::KeyChange;
using engine::ui::Touch;
using enum engine::ui::TouchPhase;
using support::ClickAt;
using support::Send;

constexpr uint32_t kGoalEvent = 77;

class Gestures : public support::WidgetTest {
protected:
    Gestures() {
        EventCenter::Observe(kGoalEvent, base::Callback<void()>([this] { fired += "e"; }));
    }

    HoldGoal& AddHold() {
        auto& hold = Add<HoldGoal>("{HoldGoal: {duration: 1}}");
        hold.SetGoalEventID(kGoalEvent);
        hold.SetOnGoal([this] { fired += "c"; });
        return hold;
    }

    static void TouchFor(double seconds) {
        Send(Touch{0, {100, 100}, Began});
        Advance(seconds);
        Send(Touch{0, {100, 100}, Ended});
    }

    std::string TakeFired() { return std::exchange(fired, ""); }

    /// "e" for each event and "c" for each callback.
    std::string fired;
};

TEST_F(Gestures, AMouseHoldFiresOnceForEachPressInGameTime) {
    AddHold();
    // With a duration of one second, 3 s still gives one "ec", 0.9 s is too short, and 2 s at
    // scale 0 count for nothing because a mouse hold runs on game time. The check comes before the
    // release, so the mouse fires while held.
    for (const auto& [scale, seconds, expected] :
         {std::tuple{1.f, 3.0, "ec"}, {1, 0.9, ""}, {0, 2, ""}, {1, 1.1, "ec"}}) {
        engine::Time::SetScale(scale);
        Send(KeyChange{Key::MouseLeft, true});
        Advance(seconds);
        EXPECT_EQ(TakeFired(), expected) << seconds;
        Send(KeyChange{Key::MouseLeft, false});
    }
}

TEST_F(Gestures, APressThatEndsWhileDisabledIsForgotten) {
    HoldGoal& hold = AddHold();
    for (const auto& [seconds, expected] : {std::pair{1.1, "ec"}, {1.1, "ec"}, {0.1, ""}}) {
        Send(KeyChange{Key::MouseLeft, true});
        Advance(seconds);
        hold.SetEnabled(false);
        // The release arrives while the component is disabled and goes unseen; if the press were
        // still remembered, the 2 s wait after enabling would fire the goal again.
        Send(KeyChange{Key::MouseLeft, false});
        hold.SetEnabled(true);
        Advance(2);
        EXPECT_EQ(TakeFired(), expected) << seconds;
    }
}

TEST_F(Gestures, ATouchHoldFiresOnReleaseInRealTimeIfItsBeginningWasSeen) {
    engine::Device::SetPlatform(engine::PlatformKind::Android);
    engine::Time::SetScale(0);
    // This touch begins before the component exists, so its two seconds must not count.
    Send(Touch{0, {}, Began});
    AddHold();
    Advance(2);
    Send(Touch{0, {}, Ended});
    TouchFor(0.5);
    EXPECT_EQ(TakeFired(), "");
    TouchFor(1.5);
    EXPECT_EQ(TakeFired(), "ec");
}

TEST_F(Gestures, TapsFireAtTheWindowsEndOnlyWhenExactAndClose) {
    auto& tap = Add<TapGoal>("{TapGoal: {tapCount: 2, duration: 0.5}}");
    tap.SetGoalEevntID(kGoalEvent);
    tap.SetOnGoal([this] { fired += "c"; });
    // Places 50 apart pair up and places 60 apart do not. In the last case the two taps at 300
    // still count after the strays before them.
    const std::pair<std::vector<float>, std::string> cases[] = {
        {{100, 150}, "ec"}, {{100}, ""}, {{100, 100, 100}, ""}, {{100, 160}, ""}, {{100, 160, 300, 300}, "ec"}};
    for (const auto& [places, expected] : cases) {
        for (const float x : places) ClickAt({x, 100});
        // Nothing may fire yet, since a third tap inside the window would spoil the count.
        EXPECT_EQ(fired, "");
        Advance(0.6);
        EXPECT_EQ(TakeFired(), expected) << testing::PrintToString(places);
    }

    TouchFor(0.1);
    TouchFor(0.1);
    Advance(0.4);
    EXPECT_EQ(fired, "ec") << "a finger that stays down is one tap";
}

TEST_F(Gestures, TouchAnywhereFiresOnceWhenTheLastPointerLeaves) {
    Add<UI::TouchAnywhereToContinue>("{TouchAnywhereToContinue: {}}").onTouch() += [this] { fired += "c"; };
    ClickAt({1, 1});
    Step(2);
    EXPECT_EQ(TakeFired(), "c");

    Send(Touch{1, {}, Began});
    // Finger 0 comes and goes while finger 1 stays down, so the gesture is not over.
    TouchFor(0.1);
    Step(2);
    EXPECT_EQ(fired, "");
    Send(Touch{1, {}, Ended});
    Step(2);
    EXPECT_EQ(fired, "c");
}

}  // namespace
}  // namespace lumbra::Framework
