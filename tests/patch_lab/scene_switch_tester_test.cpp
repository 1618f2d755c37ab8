/*
 * Checks that a download lives on while scenes change around it, and that the tester's countdown
 * switches scenes when it should. The fixture writes three scenes with the same contents and loads
 * the first, so each scene brings its own tester; Tester() and SceneName() look up the current one
 * afresh. The state seen at a switch passes to the next scene through stored preferences.
 */
#include "patch_lab/examples/scene_switch_tester.h"

#include "engine/platform/preferences.h"
#include "engine/scene/scenes.h"
#include "engine/ui/text/text.h"
#include "patch_lab/managers/background_download_example.h"
#include "patch_lab/register_types.h"
#include "support/patch_lab/manager_test.h"

namespace lumbra::PatchDownloader {
namespace {

using testing::HasSubstr;

class SceneSwitchTesterTest : public support::ManagerTest {
protected:
    SceneSwitchTesterTest() {
        RegisterPatchLabTypes();
        for (const std::string name : {"First", "MainScene", "DownloadTestScene"}) {
            builtin.Write("scenes/" + name + ".yaml", R"(
- {name: Info, Text: }
- {name: Timer, Text: }
- {name: Tester, SceneSwitchTester: {infoText: Info, timerText: Timer, autoSwitchDelay: 3}})");
        }
        Await(engine::Scenes::LoadAsync("First"));
        Step();
    }

    // Looked up anew on each call, since a scene change replaces the tester and a kept handle
    // would refer to the old one.
    static Handle<SceneSwitchTester> Tester() { return engine::Scenes::FindComponent<SceneSwitchTester>(); }
    static std::string SceneName() { return engine::Scenes::Active()->Name(); }
};

TEST_F(SceneSwitchTesterTest, ADownloadOutlastsLeavingAndComingBack) {
    EXPECT_EQ(Tester()->infoText->GetText(), "当前场景: First\n目标场景: MainScene\n上次状态: 无记录\n自动切换: 禁用");
    const support::PatchFiles files = Publish(8);
    StallAfter(2);
    BackgroundDownloadExample& manager = BackgroundDownloadExample::Instance();
    // With a single permit and replies stalling after two files, the run stands still at 2 of 8
    // during the switch.
    manager.SetDownloadParameters(kPlatform, kVersion, folder, 1);
    const auto run = manager.StartDownloadAsync();
    RunUntil([&] { return manager.CurrentProgress()->currentFiles == 2; });

    Tester()->SwitchToTargetScene();
    Step(2);
    EXPECT_EQ(SceneName(), "MainScene");
    EXPECT_THAT(Tester()->infoText->GetText(),
                HasSubstr("[场景切换前] 下载状态: Downloading, 进度: 2/8 (25.0%), 可恢复: False"));
    mirror.server.Release();
    EXPECT_TRUE(Await(run));
    EXPECT_EQ(support::InstalledFiles(folder), files);

    Tester()->BackToDownloadScene();
    Step(2);
    EXPECT_EQ(SceneName(), "First");
    EXPECT_THAT(engine::Preferences::GetText("LastDownloadStatus"), HasSubstr("Completed, 进度: 8/8"));
}

TEST_F(SceneSwitchTesterTest, TheCountdownSwitchesUnlessItIsTurnedOff) {
    // With no scene visited before, going back leads to DownloadTestScene, whose target is a
    // different scene.
    Tester()->BackToDownloadScene();
    Step(2);
    Tester()->ToggleAutoSwitch();
    // Half of the three seconds is left, and 1.5 is shown as 2.
    Advance(1.5);
    EXPECT_EQ(Tester()->timerText->GetText(), "自动切换倒计时: 2秒");
    Tester()->ToggleAutoSwitch();
    Advance(5);
    EXPECT_EQ(Tester()->timerText->GetText(), "自动切换已禁用");

    Tester()->ToggleAutoSwitch();
    // Turning the countdown on again starts it from the full three seconds. Had it gone on from
    // 1.5, the scene would have changed before 2.9.
    Advance(2.9);
    EXPECT_EQ(SceneName(), "DownloadTestScene");
    Advance(0.3);
    EXPECT_EQ(SceneName(), "MainScene");
}

}  // namespace
}  // namespace lumbra::PatchDownloader
