#include <thread>

#include <gmock/gmock.h>

#include "engine/loop/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/display/screen.h"
#include "engine/ui/input/input.h"
#include "engine/ui/text/text.h"
#include "framework/events/event_center.h"
#include "framework/log/d.h"
#include "framework/timing/invocation.h"
#include "framework/timing/process.h"
#include "framework/timing/run_on_main_thread.h"
#include "framework/ui/empty_raycast.h"
#include "framework/vocabulary.h"
#include "support/framework/framework_test.h"

namespace lumbra {
namespace {

namespace ui = engine::ui;
using testing::ElementsAre;
using testing::HasSubstr;

class Timing : public support::FrameworkTest {
protected:
    Callback<void()> Mark(char letter, Callback<void()> more = {}) {
        return [this, letter, more] {
            trace += letter;
            more();
        };
    }

    static void Fail() { throw base::IoError("on purpose"); }

    /// Makes the object a canvas that one graphic of the given kind fills.
    template <class T>
    static Handle<T> FillCanvas(engine::SceneObject& object) {
        object.AddComponent<ui::Canvas>();
        object.AddComponent<ui::Raycaster>();
        return object.AddComponent<T>();
    }

    std::string trace;
};

TEST_F(Timing, ATimerKeepsItsScheduleAndTheIdleServiceIsOff) {
    EXPECT_EQ(Invocation::InvokeRepeating(Mark('a'), 1, 0.5, 3), 1U);
    uint32_t cancelled = Invocation::Invoke(Mark('x'), 0.5);
    Invocation::Cancel(cancelled);
    EXPECT_EQ(cancelled, 0U);

    const std::pair<double, const char*> steps[] = {{0.99, ""}, {0.01, "a"}, {0.49, "a"}, {0.51, "aaa"}, {2, "aaa"}};
    for (const auto& [seconds, expected] : steps) {
        Advance(seconds);
        EXPECT_EQ(trace, expected);
    }
    EXPECT_FALSE(services->FindComponent<Invocation>()->IsEnabled());

    Invocation::InvokeNextFrame(Mark('n'));
    Advance(0.09);
    EXPECT_EQ(trace, "aaa");
    Advance(0.01);
    EXPECT_EQ(trace, "aaan");
}

TEST_F(Timing, TheCallbackDecidesWhichFormIsMeant) {
    const auto note = [&](const auto& value) { trace += Format("{0} ", value); };
    const auto noteArray = [&](const ObjectArray& args) { note(args[0]); };
    Invocation::Invoke([&](int arg) { note(arg); }, -7, 0);
    Invocation::Invoke([&](uint32_t arg) { note(arg); }, 8, 0, false);
    Invocation::Invoke(Callback<void(float)>(note), 0.5, 0);
    Invocation::Invoke([&](const Value& param) { note(param); }, "object", 0);
    Invocation::Invoke(noteArray, 0, {"array"});
    Invocation::Invoke(noteArray, 0, false, {"flagged"});
    Invocation::InvokeRepeating([&](int arg) { note(arg); }, 9, 0, 0, 2);
    Invocation::InvokeRepeating(noteArray, 0, 0, {"endless"});
    Step(3);
    Invocation::Cancel();
    Step();
    EXPECT_EQ(trace, "-7 8 0.5 object array flagged 9 endless 9 endless endless ");
}

TEST_F(Timing, ALateRepeaterCatchesUpOneCallAFrameAndGameTimeCanStand) {
    engine::Time::SetScale(0);
    Invocation::Invoke(Mark('x'), 0.1F, false);
    Invocation::InvokeRepeating(Mark('a'), 0.25, 0.25, 0);
    engine::Time::AdvanceManualClock(0.8);
    for (const char* expected : {"a", "aa", "aaa", "aaa"}) {
        Step();
        EXPECT_EQ(trace, expected);
    }
}

TEST_F(Timing, CallbacksMayScheduleCancelDestroyAndThrow) {
    const auto target = engine::SceneObject::Create();
    uint32_t later = 0;
    Invocation::Invoke(Mark('a',
                            [&] {
                                Invocation::Cancel(later);
                                engine::DestroyImmediate(target);
                                for (int i = 0; i < 9; ++i) Invocation::Invoke(Mark('n'), 0);
                            }),
                       0);
    later = Invocation::Invoke(Mark('x'), 0);
    Invocation::InvokeRepeating(Bind(target.Get(), [&](int) { trace += 'x'; }), 0, 0, 0);
    Step();
    EXPECT_EQ(trace, "annnnnnnnn");
    EXPECT_FALSE(services->FindComponent<Invocation>()->IsEnabled());

    trace.clear();
    Invocation::InvokeAndProcess(Mark('t', &Fail), 0, 5);
    Invocation::Invoke(Mark('b'), 0);
    Step(3);
    EXPECT_EQ(trace, "tb");
    EXPECT_EQ(TakeExceptions().size(), 1U);
    EXPECT_FALSE(Process::isWorking());
}

TEST_F(Timing, ABusyListenerMayScheduleAndThrowWhileIdsAreReleased) {
    uint32_t cancelled = Invocation::InvokeAndProcess(Mark('x'), 9, 1000);
    Invocation::InvokeAndProcess(Mark('a'), 0, 2000);
    EXPECT_EQ(Process::value(), 3000);
    Invocation::Cancel(cancelled);
    EventCenter::Observe(Process::eventID(), [&](const IntArray& args) {
        if (args[0] != 0) Fail();
        Invocation::Invoke(Mark('b'), 0);
    });
    Step(3);
    EXPECT_EQ(trace, "ab");
    EXPECT_EQ(Process::value(), 0);
    EXPECT_EQ(TakeExceptions().size(), 1U);
}

TEST_F(Timing, WithoutTheComponentsNothingIsScheduledAndNothingIsBusy) {
    engine::DestroyImmediate(services);
    EXPECT_EQ(Invocation::InvokeAndProcess(Mark('x'), 0, 1), 0U);
    Process::Processing(5);
    Process::DoneAll();
    EXPECT_FALSE(Process::isWorking());
    EXPECT_EQ(Process::GetString(), std::nullopt);
}

TEST_F(Timing, TheBusyValueIsASumWhoseEveryChangeIsAnnounced) {
    const auto process = services->FindComponent<Process>();
    process->debug = true;
    process->idText = engine::SceneObject::Create()->AddComponent<ui::Text>();
    D::SetEnable(true);
    Process::SetEventID(9);
    std::vector<int> heard;
    EventCenter::Observe(9, [&](const IntArray& args) { heard.push_back(args[0]); });

    for (const int id : {1000, 2000, 1000}) Process::Processing(id);
    Process::Done(1000);
    EXPECT_EQ(process->idText->GetText(), "2000/1000");
    EXPECT_THAT(*Process::GetProcessStackTraces(), HasSubstr("【2000】\n"));
    EXPECT_THAT(*Process::GetDoneStackTraces(), HasSubstr("timing_test.cpp"));

    Process::Done(5000);
    EXPECT_EQ(ConsoleText(engine::LogType::Error), "5000:2000/1000\n");
    EXPECT_EQ(Process::GetProcessStackTraces(), "");
    Process::DoneAll();
    EXPECT_EQ(process->idText->GetText(), "");
    EXPECT_THAT(heard, ElementsAre(1000, 3000, 4000, 3000, 0, 0));
}

TEST_F(Timing, AClickIsSwallowedWhileATimerHoldsABusyId) {
    const auto page = engine::SceneObject::Create();
    FillCanvas<ui::Graphic>(*page);
    page->AddComponent<ui::Button>()->onClick += Mark('c');
    services->FindComponent<Process>()->emptyRaycast = FillCanvas<Framework::UI::EmptyRaycast>(*services);
    Process::SetSortingOrder(100);
    const auto click = [] {
        Step();
        ui::Input::InjectClick(ui::Screen::Size() * 0.5F);
        Step(2);
    };

    Invocation::InvokeAndProcess(Mark('t'), 1, 2000);
    click();
    Advance(1);
    click();
    EXPECT_EQ(trace, "tc");
}

TEST_F(Timing, WorkFromOtherThreadsRunsInOrderInOneFrame) {
    std::thread([&] {
        RunOnMainThread::Schedule(Mark('a', [&] { RunOnMainThread::Schedule(Mark('d')); }));
        RunOnMainThread::Schedule([&](int arg) { trace += base::ToText(arg); }, 7);
        RunOnMainThread::Schedule([&](const ObjectArray& args) { trace += args[0].ToString(); }, {"c"});
    }).join();
    Step();
    EXPECT_EQ(trace, "a7cd");

    int sum = 0;
    std::vector<std::jthread> threads(4);
    for (auto& thread : threads) {
        thread = std::jthread([&] {
            for (int i = 1; i <= 500; ++i) RunOnMainThread::Schedule([&](int arg) { sum += arg; }, i);
        });
    }
    Step(20);
    threads.clear();
    Step();
    EXPECT_EQ(sum, 4 * 125'250);
}

TEST_F(Timing, HandedOverWorkSurvivesAnErrorAndANewComponent) {
    RunOnMainThread::Schedule(Mark('t', &Fail));
    RunOnMainThread::Schedule(Mark('b'));
    Step();
    EXPECT_EQ(trace, "t");
    EXPECT_EQ(TakeExceptions().size(), 1U);

    engine::DestroyImmediate(services);
    engine::SceneObject::Create()->AddComponent<RunOnMainThread>();
    Step();
    EXPECT_EQ(trace, "tb");
}

TEST(HandOver, FailsBeforeTheComponentExists) {
    EXPECT_THROW(RunOnMainThread::Schedule([] {}), base::InvalidOperationError);
}

}  // namespace
}  // namespace lumbra
