/*
 * Checks when a component's guarded initialization runs, waits, fails or gives up. A probe counts
 * its runs and can be told to throw, while the game and the settings server are held back or
 * broken to steer the bootstrap it waits for. Outcomes are read from the probe's state and from
 * the console.
 */
#include "scenes/download/safe_ui_component.h"

#include "base/exception.h"
#include "base/reflection/type_builder.h"
#include "support/scenes/scenes_test.h"

namespace lumbra {
namespace {

class Probe : public SafeUIComponent {
public:
    using SafeUIComponent::IsInitialized, SafeUIComponent::IsInitializing;

    static inline int runs = 0;
    bool fails = false;

protected:
    Task<> SafeInitializeAsync() override {
        ++runs;
        if (fails) throw base::InvalidOperationError("broken");
        co_return;
    }
};

class SafeInitialization : public support::ScenesTest {
protected:
    SafeInitialization() { base::Register<Probe>("Probe"); }

    static Handle<Probe> AddProbe() { return engine::SceneObject::Create()->AddComponent<Probe>(); }
};

TEST_F(SafeInitialization, RunsInTheStartStepOnceAndByHandAfterAFailure) {
    Bootstrap();
    const auto probe = AddProbe();
    // Must be set before the step below, in which the probe starts and runs its initialization.
    probe->fails = true;
    Step();
    EXPECT_EQ(Probe::runs, 1);
    EXPECT_TRUE(ConsoleHas("[Probe] ❌ Safe initialization failed: broken"));
    EXPECT_TRUE(ConsoleHas("[Probe] Initialization failed, using fallback behavior"));

    probe->fails = false;
    Await(probe->ManualInitializeAsync());
    // The first manual call makes up for the failure and brings the count to 2. This one finds the
    // probe initialized and must not run it again.
    Await(probe->ManualInitializeAsync());
    EXPECT_TRUE(probe->IsInitialized());
    EXPECT_EQ(Probe::runs, 2);
}

TEST_F(SafeInitialization, GivesUpOnAGameThatNeverComes) {
    const auto probe = AddProbe();
    // With no game created the wait lasts 10 seconds: 9.9 is still inside, and 0.2 more ends it
    // without a run.
    Advance(9.9);
    EXPECT_TRUE(probe->IsInitializing());
    Advance(0.2);
    EXPECT_TRUE(ConsoleHas("failed: Configuration readiness timeout after 10s"));
    EXPECT_FALSE(probe->IsInitializing());
    EXPECT_EQ(Probe::runs, 0);
}

TEST_F(SafeInitialization, WaitsForALateBootstrapBeyondTheLimitUnlessDestroyed) {
    // The stalled answer keeps the bootstrap under way until `Release`.
    server.Answer("/line*", {.body = SettingsDocument("{}"), .stall = true});
    const auto destroyed = AddProbe();
    const auto probe = AddProbe();
    Advance(9);
    CreateGame();
    RunUntil([&] { return server.StalledCount() == 1; });
    engine::DestroyImmediate(destroyed);  // It has started the bootstrap, which the other one needs too.
    // Makes 11 seconds in all, past the limit of 10. The game came at 9, so the limit no longer
    // applies.
    Advance(2);
    server.Release();

    RunUntil([&] { return probe->IsInitialized(); });
    // The counter is shared by both probes, so 1 shows that the destroyed one did not run.
    EXPECT_EQ(Probe::runs, 1);
}

TEST_F(SafeInitialization, FailsWithTheBootstrapWhetherItStartedOrJoinedIt) {
    server.Serve("/line*", "no settings");
    CreateGame();
    AddProbe();
    AddProbe();
    // One failure from the probe that started the bootstrap and one from the probe that joined it.
    RunUntil([&] { return ConsoleCount("Safe initialization failed") == 2; });
    EXPECT_FALSE(ConsoleHas("Game configuration ready"));
    EXPECT_EQ(Probe::runs, 0);
}

}  // namespace
}  // namespace lumbra
