/*
 * Tests the coroutine tasks, the thread pool and the frame loop that resumes them. Most tests let
 * Work write its start, end and unwinding to a shared log, then advance the frames and compare the
 * order. The later ones submit jobs to the pool directly and run the loop by hand until the
 * completions have come in.
 */
#include <future>
#include <mutex>
#include <numeric>
#include <thread>

#include <gmock/gmock.h>

#include "base/exception.h"
#include "base/scope_guard.h"
#include "engine/async/pool.h"
#include "engine/async/semaphore.h"
#include "engine/async/waits.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

class Async : public support::EngineTest {
protected:
    /// Notes its start, its end and its unwinding.
    Task<> Work(std::string name, double seconds, bool fails = false) {
        // The guard lives in the coroutine frame, so it notes the end however that comes about. "w
        // w! ~w" is a finished task, while "w ~w" is one that failed or was stopped.
        const base::ScopeGuard note([&] { log += "~" + name + " "; });
        log += name + " ";
        co_await Delay(seconds);
        if (fails) throw base::IoError(name);
        log += name + "! ";
    }

    Task<> StopAllInMidStep() {
        co_await NextFrame();
        // This stops the running routine as well, which still goes on to its next wait. So "after"
        // begins and is unwound in its delay.
        host.StopAll();
        co_await Work("after", 0);
    }

    // Takes the semaphore and the token by value, because the coroutine runs on after the caller's
    // arguments are gone.
    Task<> Hold(Semaphore semaphore, std::string name, CancelToken token = {}) {
        const auto permit = co_await semaphore.Acquire(token);
        // The permit is empty when the wait ended without a place, and then nothing is logged.
        // Otherwise it is held until the work is done.
        if (permit) co_await Work(name, 1);
    }

    std::string log;
    RoutineHost host;
};

// At half speed a scaled delay of 0.1 takes 0.2 of real time. So nothing is done at 0.09, the
// unscaled delay ends at 0.1 and the scaled one at 0.2.
TEST_F(Async, DelaysFollowTheirClockAndTakeAtLeastAFrame) {
    Time::SetScale(0.5f);
    const auto scaled = Spawn(AsTask(Delay(0.1f)));
    const auto unscaled = Spawn(AsTask(DelayUnscaled(0.1f)));
    Advance(0.09);
    EXPECT_FALSE(unscaled.IsDone());
    Advance(0.01);
    EXPECT_TRUE(unscaled.IsDone());
    EXPECT_FALSE(scaled.IsDone());
    Advance(0.1);
    EXPECT_TRUE(scaled.IsDone());

    // Started from within a frame, even a delay of zero must not end before the next one.
    Loop::Post([this] { host.Start(Work("zero", 0)); });
    Step();
    EXPECT_EQ(log, "zero ");
    Step();
    EXPECT_EQ(log, "zero zero! ~zero ");
}

TEST_F(Async, ARoutineThatStopsItselfUnwindsAtItsNextWait) {
    host.Start(Work("other", 5));
    const Routine routine = host.Start(StopAllInMidStep());
    // Awaiting a routine that gets stopped has to end as well, not hang.
    const auto watcher = Spawn(AsTask(routine));
    Step(3);
    EXPECT_EQ(log, "other ~other after ~after ");
    EXPECT_TRUE(watcher.IsDone());
}

TEST_F(Async, ErrorsReachTheAwaiterOrElseTheConsole) {
    EXPECT_THROW(Await(Work("awaited", 0, true)), base::IoError);
    EXPECT_THROW(Await(RunOnPool([]() -> int { throw base::IoError("pool"); })), base::IoError);
    // The pool handles jobs with and without a result, and both have to pass the error on.
    EXPECT_THROW(Await(RunOnPool([] { throw base::IoError("pool"); })), base::IoError);
    // Nobody awaits these two, so their errors go to the console.
    host.Start(Work("routine", 0, true));
    Spawn(Work("spawned", 0, true));
    Step();
    EXPECT_THAT(TakeExceptions(), ElementsAre(StartsWith("IoError: routine"), StartsWith("IoError: spawned")));
}

TEST_F(Async, WhenAllOutlastsAFailureAndWhenAnyUnwindsTheLoser) {
    // "a" fails after 1 second, but the error is thrown only when "b" has finished after 2.
    EXPECT_THROW(Await(WhenAll(Work("a", 1, true), Work("b", 2))), base::IoError);
    EXPECT_EQ(std::exchange(log, ""), "a b ~a b! ~b ");
    // The result is the index of the winner. The loser is unwound without reaching its end, so
    // "slow!" is missing.
    EXPECT_EQ(Await(WhenAny(Work("slow", 2), Work("fast", 1))), 1u);
    EXPECT_EQ(log, "slow fast fast! ~fast ~slow ");
}

TEST_F(Async, ACancelledWaitEndsLaterNotInsideTheCancel) {
    const CancelSource source;
    const auto waiting = Spawn(WithCancel(Work("w", 1000), source.Token()));
    // Cancel only requests the end. The log is unchanged right after it, and the unwinding follows
    // once the loop runs.
    source.Cancel();
    EXPECT_EQ(log, "w ");
    EXPECT_THROW(Await(waiting), base::CancelledError);
    EXPECT_EQ(log, "w ~w ");
    // A token without a source never cancels, so the result comes through.
    EXPECT_EQ(Await(WithCancel(RunOnPool([] { return 7; }), CancelToken())), 7);
}

// Four waiters queue for no places. The second is cancelled, and the released place goes to the
// first, which is stopped before it can use it. The place then has to pass on to "first" and
// "second" and be available at the end.
TEST_F(Async, ASemaphoreLosesNoPlaceToWaitersThatLeave) {
    const Semaphore semaphore(0);
    const CancelSource source;
    const Routine granted = host.Start(Hold(semaphore, "stopped"));
    Spawn(Hold(semaphore, "cancelled", source.Token()));
    host.Start(Hold(semaphore, "first"));
    const auto last = Spawn(Hold(semaphore, "second"));
    source.Cancel();
    semaphore.Release();
    granted.Stop();
    Await(last);
    EXPECT_EQ(log, "first first! ~first second second! ~second ");
    EXPECT_EQ(semaphore.Available(), 1);

    // Takes the only place, so the next waiter has to queue until Close ends its wait without a
    // permit.
    const auto held = semaphore.TryAcquire();
    const auto shutOut = Spawn(Hold(semaphore, "never"));
    semaphore.Close();
    Await(shutOut);
    EXPECT_EQ(log.find("never"), std::string::npos);
}

TEST_F(Async, AMemberTaskKeepsItsObjectsMemory) {
    struct Worker : base::Object {
        Task<std::string> Name() {
            co_await NextFrame();
            co_return name;
        }
        // Long enough that common libraries keep it on the heap, where reading it after the
        // object's end would be more likely to show.
        std::string name = std::string(40, 'n');
    };
    auto worker = std::make_shared<Worker>();
    const std::weak_ptr<Worker> watch = worker;
    const auto name = Spawn(worker->Name());
    // Drops the last outside owner. The suspended task has to keep the object alive, and let go of
    // it when it is done.
    worker.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(Await(name).size(), 40u);
    EXPECT_TRUE(watch.expired());
}

// A long delay and a thousand pool jobs are open at this point. The shutdown has to unwind the
// first and leave none of the others behind.
TEST_F(Async, ShutsDownWithWorkOutstanding) {
    Spawn(Work("w", 1000));
    for (int i = 0; i < 1000; ++i) Spawn(RunOnPool([] { std::this_thread::yield(); }));
    ShutDown();
    EXPECT_EQ(log, "w ~w ");
    EXPECT_FALSE(Loop::IsAwaitingBackgroundWork());
}

TEST_F(Async, FinishedWorkWakesTheLoopWithoutWaitingForATick) {
    const auto chain = []() -> Task<> {
        for (int i = 0; i < 100; ++i) EXPECT_FALSE(co_await RunOnPool([] { return Loop::IsMainThread(); }));
    };
    const auto done = Spawn(chain());
    while (!done.IsDone()) {
        ASSERT_TRUE(Loop::WaitForWork(60));
        Loop::RunFrame();
    }
    // One frame for each job: no frame ran without a result to deliver.
    EXPECT_EQ(Time::FrameCount(), 100);
}

TEST_F(Async, JobsInTurnRunOneAtATimeInOrderWhileOtherJobsPassThem) {
    std::mutex mutex;
    std::vector<int> turns;
    std::atomic<int> inTurn = 0;
    std::atomic<bool> overlapped = false;
    std::atomic<bool> wasHeldUp = false;
    std::promise<void> began, passed;
    // Needs no lock, unlike the turns: completions run on this thread inside RunFrame, while the
    // jobs run on the pool's threads.
    int finished = 0;
    std::vector<int> ends;
    const auto submitInTurn = [&](int number, std::function<void()> body) {
        Pool::Submit(
            [&, number, body = std::move(body)] {
                // More than one at this point means that two jobs in turn ran at the same time.
                if (++inTurn > 1) overlapped = true;
                {
                    const std::lock_guard lock(mutex);
                    turns.push_back(number);
                }
                body();
                --inTurn;
            },
            [&, number] {
                ++finished;
                ends.push_back(number);
            },
            Pool::Kind::InTurn);
    };

    // The first turn lasts until a job submitted after it has begun, and after the next in turn, has run.
    submitInTurn(0, [&, pass = passed.get_future().share()] {
        began.set_value();
        wasHeldUp = pass.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
    });
    // The first turn has to be running before anything else is queued behind it.
    ASSERT_EQ(began.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    submitInTurn(1, [] {});
    // Comes after job 1 in the queue but must overtake it. If it had to wait its turn, the first
    // job would sit out its 10 seconds and set wasHeldUp.
    Pool::Submit([&] { passed.set_value(); }, [&] { ++finished; });
    for (int number = 2; number < 40; ++number) {
        submitInTurn(number, [] { std::this_thread::sleep_for(std::chrono::microseconds(200)); });
        Pool::Submit([] { std::this_thread::yield(); }, [&] { ++finished; });
    }
    // 40 jobs in turn, the one that ends the first turn, and 38 from the loop.
    while (finished < 79) {
        ASSERT_TRUE(Loop::WaitForWork(60));
        Loop::RunFrame();
    }
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(wasHeldUp);
    std::vector<int> inOrder(40);
    std::iota(inOrder.begin(), inOrder.end(), 0);
    EXPECT_EQ(turns, inOrder);
    EXPECT_EQ(ends, inOrder);
}

TEST_F(Async, TheThreadWhoseTurnEndsTakesAnOlderJobBeforeTheNextTurn) {
    std::mutex mutex;
    std::vector<std::string> order;
    const auto note = [&](std::string name) {
        const std::lock_guard lock(mutex);
        order.push_back(std::move(name));
    };
    std::atomic<bool> isHeld = true;
    std::atomic<int> began = 0;
    int finished = 0;
    const auto hold = [&] {
        ++began;
        began.notify_all();
        isHeld.wait(true);
    };
    // Every thread of the pool is busy, so the one whose turn ends has to choose.
    for (int blocker = 0; blocker < 3; ++blocker) Pool::Submit(hold, [&] { ++finished; });
    std::atomic<bool> isTurnHeld = true;
    Pool::Submit(
        [&] {
            ++began;
            began.notify_all();
            isTurnHeld.wait(true);
            note("turn");
        },
        [&] { ++finished; }, Pool::Kind::InTurn);
    // Waits until the three blockers and the turn have all begun, which takes four threads. Only
    // then are the next two jobs queued, so none of them can start early.
    for (int count = began; count < 4; count = began) began.wait(count);
    Pool::Submit([&] { note("older"); }, [&] { ++finished; });
    Pool::Submit([&] { note("next turn"); }, [&] { ++finished; }, Pool::Kind::InTurn);
    // Frees just the thread with the turn. It finds both jobs waiting and must take the older one
    // first.
    isTurnHeld = false;
    isTurnHeld.notify_all();
    const auto noted = [&] {
        const std::lock_guard lock(mutex);
        return order.size();
    };
    while (noted() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The blockers stay until all three notes are there, since a freed thread could otherwise take
    // one of the jobs and blur the order.
    isHeld = false;
    isHeld.notify_all();
    while (finished < 6) {
        ASSERT_TRUE(Loop::WaitForWork(60));
        Loop::RunFrame();
    }
    EXPECT_THAT(order, ElementsAre("turn", "older", "next turn"));
}

TEST_F(Async, NoJobIsLeftWithoutAThreadWhileTurnsFollowEachOther) {
    // Each job waits for the one before, so a job that no thread comes for stays stranded: once the others are done,
    // nothing later offers it.
    const auto turns = []() -> Task<> {
        using enum Pool::Kind;
        // A turn alone, a turn before another job, and two turns in a row.
        for (int round = 0; round < 300; ++round) {
            for (const Pool::Kind kind : {InTurn, InTurn, Any, InTurn, InTurn, Any}) co_await RunOnPool([] {}, kind);
        }
    };
    const auto others = []() -> Task<> {
        for (int job = 0; job < 300; ++job) co_await RunOnPool([] { std::this_thread::yield(); });
    };
    const auto inTurn = Spawn(turns());
    const auto beside = Spawn(others());
    while (!inTurn.IsDone() || !beside.IsDone()) {
        // A stranded job shows up here, as the wait then runs out without any work.
        ASSERT_TRUE(Loop::WaitForWork(10));
        Loop::RunFrame();
    }
}

// The first handler runs a whole frame inside its own. That inner frame does the newly posted work
// and calls both handlers, and the outer one then goes on with its second handler, hence "second
// second".
TEST_F(Async, AFrameRunInsideAPhaseLeavesTheOuterFrameItsHandlersAndWork) {
    bool nested = false;
    Loop::On(Phase::Update) += [&] {
        log += "update ";
        // True from the first call on, so the nested frame and later ones return here instead of
        // recursing without end.
        if (std::exchange(nested, true)) return;
        Loop::Post([&] { log += "inner "; });
        Loop::RunFrame();
    };
    Loop::On(Phase::Update) += [&] { log += "second "; };
    Loop::Post([&] { log += "outer "; });
    Step();
    EXPECT_EQ(log, "outer update inner update second second ");
    Step();
    EXPECT_EQ(log, "outer update inner update second second update second ");
}

}  // namespace
}  // namespace engine
