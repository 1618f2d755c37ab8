/*
 * Checks the order, return counts and re-entrancy of three event dispatchers: the static
 * EventCenter, GeneralEventDispatcher and NetworkEventDispatcher. Callbacks made by Mark and Route
 * append a letter to `trace`, so one string shows who ran and in which order. Many callbacks add,
 * remove or dispatch while a dispatch is under way, and the dispatchers differ in how they treat
 * that.
 */
#include <gtest/gtest.h>

#include "framework/events/event_center.h"
#include "framework/events/general_event_dispatcher.h"
#include "framework/events/network_event_dispatcher.h"

namespace lumbra {
namespace {

using Action = base::Callback<void()>;

class Events : public testing::Test {
protected:
    /// A callback that leaves its letter in the trace and then does `more`.
    Action Mark(char letter, Action more = {}) {
        // `more` is called even when it was left out, so calling an empty callback has to do
        // nothing.
        return [this, letter, more] {
            trace += letter;
            more();
        };
    }

    NetworkEventDispatcher::DataCallback Route(char letter, Action more = {}) {
        return [mark = Mark(letter, more)](const base::Value&) { mark(); };
    }

    // Reading also empties the trace, so the next check starts afresh.
    std::string Trace() { return std::exchange(trace, ""); }

    std::string trace;
};

TEST_F(Events, CountsTellAnUnknownKeyFromAnEmptyOne) {
    // An empty callback is not registered, so the key stays unknown and gives -1.
    EventCenter::Observe(0, Action());
    EXPECT_EQ(EventCenter::Dispatch(0), -1);
    EXPECT_EQ(EventCenter::Dispatch(0, IntArray{1}), -1);

    EventCenter::Observe(0, [](const IntArray&) {});
    // Only a typed callback exists, and a dispatch without arguments does not find it. A strict
    // dispatch with another array type knows the key but runs nobody, hence 0.
    EXPECT_EQ(EventCenter::Dispatch(0), -1);
    EXPECT_EQ(EventCenter::Dispatch(0, IntArray{1}), 1);
    EXPECT_EQ(EventCenter::StrictDispatch(0, FloatArray{1}), 0);

    const Action a = Mark('a');
    EventCenter::Observe(0, a);
    EventCenter::Ignore(0, a);
    // Removing the last callback leaves an empty list and gives 0. Ignoring the key as a whole
    // removes the list too.
    EXPECT_EQ(EventCenter::Dispatch(0), 0);
    EventCenter::Ignore(0);
    EXPECT_EQ(EventCenter::Dispatch(0), -1);
}

TEST_F(Events, TypedCallbacksRunFirstAndShareTheArray) {
    EventCenter::Observe("key", Mark('p'));
    EventCenter::Observe("key", [](const ObjectArray& args) { args[0] = "changed"; });
    EventCenter::Observe("key", [&](ObjectArray args) { trace += args[0].ToString(); });
    // Two typed callbacks and one plain one run. The plain one comes last although it was added
    // first. Copies of the array share their elements, so the third callback sees the change made
    // by the second.
    EXPECT_EQ(EventCenter::Dispatch("key", ObjectArray{1}), 3);
    EXPECT_EQ(Trace(), "changedp");
    EXPECT_EQ(EventCenter::StrictDispatch("key", ObjectArray{1}), 2);

    EventCenter::Observe(7, Mark('u'));
    // The number 7 and the string "7" are different keys, so IgnoreStrings leaves the number
    // alone.
    EXPECT_EQ(EventCenter::Dispatch("7"), -1);
    EventCenter::IgnoreStrings();
    EXPECT_EQ(EventCenter::Dispatch("key"), -1);
    EXPECT_EQ(EventCenter::Dispatch(7), 1);
    EventCenter::Reset();
    EXPECT_EQ(EventCenter::Dispatch(7), -1);
}

TEST_F(Events, CallbacksMayChangeTheListThatIsBeingWalked) {
    auto target = std::make_unique<base::Object>();
    const Action later = Mark('x');
    const Action added = Mark('n');
    // The first callback removes the second, adds a new one and destroys the object the last is
    // bound to. In the same dispatch the new one runs and the other two are skipped, which makes
    // 2. The next dispatch adds the same callback again, but it still runs once.
    EventCenter::Observe(1, Mark('a', [&] {
                             EventCenter::Ignore(1, later);
                             EventCenter::Observe(1, added);
                             target.reset();
                         }));
    EventCenter::Observe(1, later);
    EventCenter::Observe(1, base::Bind(target.get(), [&] { trace += 'd'; }));
    EXPECT_EQ(EventCenter::Dispatch(1), 2);
    EXPECT_EQ(EventCenter::Dispatch(1), 2);
    EXPECT_EQ(Trace(), "anan");

    // Ignoring the whole key does not stop the dispatch under way: the second callback still runs,
    // and the key is unknown only afterwards.
    EventCenter::Observe(2, Mark('r', [] { EventCenter::Ignore(2); }));
    EventCenter::Observe(2, Mark('s'));
    EXPECT_EQ(EventCenter::Dispatch(2), 2);
    EXPECT_EQ(EventCenter::Dispatch(2), -1);
}

TEST_F(Events, ANestedDispatchMakesTheOuterOneSkipNobody) {
    // Declared before it is assigned, so that the lambda can refer to the callback it belongs to.
    Action a;
    a = Mark('a', [&] {
        EventCenter::Ignore(1, a);
        EventCenter::Dispatch(1);
    });
    EventCenter::Observe(1, a);
    EventCenter::Observe(1, Mark('b'));
    // The inner dispatch runs "b", and the outer one then still reaches it although the list
    // became shorter. That gives "abb" and an outer count of 2.
    EXPECT_EQ(EventCenter::Dispatch(1), 2);
    EXPECT_EQ(Trace(), "abb");
}

TEST_F(Events, TheGeneralDispatcherRunsPlainCallbacksFirstAndWalksASnapshot) {
    GeneralEventDispatcher events;
    const Action removed = Mark('x');
    const Action added = Mark('n');
    events.Observe(1, [&](const ObjectArray& args) { trace += args[0].ToString(); });
    events.Observe(1, Mark('a', [&] {
                       events.Ignore(1, removed);
                       events.Observe(1, added);
                   }));
    events.Observe(1, removed);
    events.Dispatch(1, {1});
    events.Dispatch(1, {2});
    // Unlike in EventCenter, a callback added during a dispatch waits for the next one. One
    // removed during it is skipped at once.
    EXPECT_EQ(Trace(), "a1an2");
}

TEST_F(Events, NetworkRegistrationsRunOutAndPassOnTheirIds) {
    NetworkEventDispatcher events;
    EXPECT_EQ(events.Observe("", 1, Route('x')), 0U);
    EXPECT_EQ(events.Observe("r", 2, Route('2')), 1U);
    EXPECT_EQ(events.Observe("r", 0, Route('0')), 2U);
    const auto withArgs = [&](const base::Value& data, const ObjectArray& args) {
        trace += data.ToString() + args[0].ToString();
    };
    uint32_t endless = events.Observe("r", -1, withArgs, {"!"});
    // The second argument of Observe is the number of runs: 2 runs twice, 0 still runs once and -1
    // has no end. The rounds give "20d!", "2d!" and "d!".
    for (int i = 0; i < 3; ++i) events.Dispatch("r", "d");
    EXPECT_EQ(Trace(), "20d!2d!d!");

    // Ignore takes the id by reference and sets it to 0 only when it removed something.
    events.Ignore("unknown", endless);
    EXPECT_EQ(endless, 3U);
    events.Ignore("r", endless);
    EXPECT_EQ(endless, 0U);
    // Ids of registrations that ran out are handed out again in the order they became free: 2
    // after the first round, then 1. The id given to Ignore is not reused here, so the next is 4.
    for (const uint32_t id : {2, 1, 4}) EXPECT_EQ(events.Observe("r", 1, Route('y')), id);
}

TEST_F(Events, ASpentNetworkRegistrationNeverRunsAgain) {
    NetworkEventDispatcher events;
    events.Observe("throws", 1, Route('t', [] { throw base::IoError("no"); }));
    events.Observe("throws", 1, Route('u'));
    // A registration is spent before its callback runs, so the one that throws does not come back.
    // The exception stops the round, and "u" gets its turn in the next.
    EXPECT_THROW(events.Dispatch("throws", {}), base::IoError);
    events.Dispatch("throws", {});
    EXPECT_EQ(Trace(), "tu");

    events.Observe("nests", 1, Route('a', [&] { events.Dispatch("nests", {}); }));
    events.Observe("nests", 1, Route('b'));
    // The inner dispatch uses up "b", so the outer one must not run it a second time.
    events.Dispatch("nests", {});
    EXPECT_EQ(Trace(), "ab");

    events.Observe("clears", -1, Route('c', [&] {
                       events.IgnoreAll("clears");
                       // Two new registrations take the place of the two just cleared. The running
                       // dispatch must neither reach them nor the cleared "x", so they first run
                       // in the next one.
                       for (const char letter : {'m', 'n'}) events.Observe("clears", 1, Route(letter));
                   }));
    events.Observe("clears", -1, Route('x'));
    events.Dispatch("clears", {});
    EXPECT_EQ(Trace(), "c");
    events.Dispatch("clears", {});
    EXPECT_EQ(Trace(), "mn");
}

}  // namespace
}  // namespace lumbra
