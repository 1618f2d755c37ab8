/*
 * Checks callbacks, events and handles with two small object types. The tests cover when two
 * callbacks count as equal, what happens when a call destroys its own callback or target, and when
 * a handle owns its object. Events build on callback equality for removal and on destroyed targets
 * for skipping.
 */
#include "base/callback.h"

#include <string>

#include <gtest/gtest.h>

#include "base/event.h"
#include "base/exception.h"

namespace base {
namespace {

struct Door : Object {
    using Object::MarkDestroyed;
    void Open() { log += "open "; }
    void Close() { log += "close "; }
    void Say(const std::string& text) { log += text; }
    std::string log;
};

// Handles to a Gate do not keep it alive, unlike handles to a Door.
struct Gate : Door {
    bool IsKeptByHandles() const override { return false; }
};

void Plain() {}

TEST(Callback, EqualsTheSameFunctionOnTheSameTarget) {
    Door a, b;
    EXPECT_TRUE(Bind<&Door::Open>(&a) == Bind<&Door::Open>(&a));
    EXPECT_FALSE(Bind<&Door::Open>(&a) == Bind<&Door::Open>(&b));
    EXPECT_FALSE(Bind<&Door::Open>(&a) == Bind<&Door::Close>(&a));
    EXPECT_TRUE(Callback<void()>(Plain) == Callback<void()>(&Plain));
    // A callback keeps its identity when it is converted to a slightly different signature.
    EXPECT_TRUE(Callback<void(std::string)>(Bind<&Door::Say>(&a)) == Bind<&Door::Say>(&a));

    const auto lambda = [] {};
    // The lambda is wrapped twice, and separate wrappings are not equal. A copy shares the
    // wrapping of its source.
    const Callback<void()> first = lambda, second = lambda, copy = first;
    EXPECT_TRUE(first == copy);
    EXPECT_FALSE(first == second);
}

TEST(Callback, KnowsItsMethodAndWhoDeclaredIt) {
    Gate gate;
    const auto open = Bind<&Gate::Open>(&gate);
    EXPECT_EQ(open.MethodName(), "Open");
    // Open is inherited, so the declaring type is Door even though it is named through Gate.
    EXPECT_EQ(*open.DeclaringType(), typeid(Door));
    EXPECT_EQ(Bind(&gate, [] {}).MethodName(), "");
}

TEST(Callback, SurvivesDroppingItselfAndItsTargetInMidCall) {
    auto door = std::make_shared<Door>();
    Callback<std::string()> callback;
    // The lambda clears the callback that holds it and drops the door, then still uses both. The
    // running call must keep its captures and target alive until it returns.
    callback = Bind(door.get(), [&, raw = door.get(), word = std::string(40, 'x')] {
        callback = nullptr;
        door.reset();
        return raw->log + word;
    });
    EXPECT_EQ(callback().size(), 40u);
    // An empty callback returns a default value instead of failing.
    EXPECT_EQ(callback(), "");
}

TEST(Event, RaisesASnapshotAndSkipsDestroyedTargets) {
    Door door, doomed;
    Event<> event;
    event += Bind<&Door::Open>(&door);
    event += [&] {
        doomed.MarkDestroyed();
        event += Bind<&Door::Close>(&door);
    };
    event += Bind<&Door::Open>(&doomed);
    event += Bind<&Door::Close>(&door);
    event += Bind<&Door::Open>(&door);
    // Removes the last equal entry. Removing the first would log "close open " instead.
    event -= Bind<&Door::Open>(&door);

    event.Raise();
    // The Close added during the raise waits for the next one, because Raise works on a snapshot.
    // The doomed door is skipped although it was alive when the raise began.
    EXPECT_EQ(door.log, "open close ");
    EXPECT_EQ(doomed.log, "");
    // Four entries before the raise, one added during it, and the destroyed target's entry
    // dropped.
    EXPECT_EQ(event.Count(), 4u);
}

TEST(Handle, OwnsOnlyWhatMayBeSharedAndNeverDangles) {
    // The handle is the sole owner of this door, so it must keep it alive.
    const Handle<Door> shared = std::make_shared<Door>();
    EXPECT_TRUE(shared);
    EXPECT_FALSE(shared.As<Gate>());

    auto owner = std::make_shared<Gate>();
    const Handle<Door> gate = owner, same = owner.get();
    owner->MarkDestroyed();
    // A destroyed object compares equal to null while its memory still exists. Peek gives the raw
    // pointer regardless.
    EXPECT_TRUE(gate == nullptr);
    EXPECT_EQ(gate.Peek(), owner.get());
    EXPECT_THROW(gate->Open(), NullReferenceError);

    // Frees the gate. Both handles must notice, and they stay equal because they referred to the
    // same object.
    owner.reset();
    EXPECT_EQ(gate.Peek(), nullptr);
    EXPECT_TRUE(gate == same);
    EXPECT_FALSE(gate == shared);
}

}  // namespace
}  // namespace base
