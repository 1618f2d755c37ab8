/*
 * Drives the download panels as a user would, by clicking buttons and reading labels, while real
 * managers fetch from the test mirror. ManagerPanels builds labels and buttons on one canvas; a
 * test assigns them to a panel's fields, steps a frame so that the panel wires itself up, and then
 * compares texts and button states. Stalling the mirror after a few files holds a download midway,
 * where the displayed counts are predictable.
 */
#include "base/text/strings.h"
#include "engine/ui/image.h"
#include "patch_lab/managers/background_download_coroutine.h"
#include "patch_lab/managers/background_download_example.h"
#include "patch_lab/managers/version_matched_downloader.h"
#include "patch_lab/panels/background_download_monitor.h"
#include "patch_lab/panels/background_download_ui_controller.h"
#include "patch_lab/panels/download_button_binder.h"
#include "patch_lab/panels/download_ui_adapter.h"
#include "patch_lab/panels/simple_download_controller.h"
#include "support/engine/ui_driver.h"
#include "support/patch_lab/manager_test.h"

namespace lumbra::PatchDownloader {
namespace {

using namespace testing;
using support::Click;
using support::InstalledFiles;

// Negative sizes are not scaled. The full form ends at TB, so 2^50 bytes read 1024 TB, while the
// brief one ends at GB and shows 1048576. Times drop the hours below 3600 seconds, and a negative
// time gives a placeholder.
TEST(DisplayTexts, ShowSizesAndTimes) {
    const std::tuple<int64_t, const char*, const char*> sizes[] = {{-2048, "-2048.00 B", "-2048 B"},
                                                                   {1023, "1023.00 B", "1023 B"},
                                                                   {1536, "1.50 KB", "1.5 KB"},
                                                                   {1LL << 50, "1024.00 TB", "1048576.0 GB"}};
    for (const auto& [bytes, full, brief] : sizes) {
        EXPECT_EQ(SizeText(bytes), full);
        EXPECT_EQ(ShortSizeText(bytes), brief);
    }
    const std::pair<int64_t, const char*> times[] = {{-1, "--:--:--"}, {3599, "59:59"}, {3661, "01:01:01"}};
    for (const auto& [seconds, text] : times) EXPECT_EQ(BackgroundDownloadUIController::FormatTime(seconds), text);
}

class ManagerPanels : public support::ManagerTest {
protected:
    // Each component gets a scene object of its own, so switching off or destroying one leaves the
    // others alone.
    template <class T>
    static T& Add() {
        return *engine::SceneObject::Create()->AddComponent<T>();
    }

    Handle<Text> NewLabel() { return &support::AddElement<Text>(_canvas, {0, 200}); }

    Handle<Button> NewButton(std::string name = "Button") {
        // Moves on before use, so the first button sits at -450 and each later one 150 further
        // right, and no two share a position.
        auto& image = support::AddElement<engine::ui::Image>(_canvas, {_nextButtonX += 150, 0});
        image.SetName(std::move(name));
        return image.Owner().AddComponent<Button>();
    }

private:
    engine::ui::Canvas& _canvas = support::MakeCanvas();
    float _nextButtonX = -600;
};

TEST_F(ManagerPanels, TheMonitorFollowsTheControllersDownload) {
    const auto files = Publish(20);
    StallAfter(5);
    auto& controller = Add<SimpleDownloadController>();
    auto& monitor = Add<BackgroundDownloadMonitor>();
    monitor.statusDisplay = NewLabel();
    monitor.progressDisplay = NewLabel();
    // Far longer than the test runs, so the timer cannot be what redraws the labels before the
    // interval is changed.
    monitor.refreshInterval = 1e6;
    Step();
    controller.OnStartDownload();
    WaitForStalled(3);
    EXPECT_EQ(monitor.statusDisplay->GetText(), "📊 状态: 下载中 (运行中)");
    EXPECT_THAT(monitor.progressDisplay->GetText(), StartsWith("📈 进度: 0/20 "));

    // Values below 0.1 are raised to it. The call also redraws at once: the count goes from the
    // outdated 0/20 to 5/20 without a frame in between.
    monitor.SetRefreshInterval(0.02f);
    EXPECT_EQ(monitor.refreshInterval, 0.1f);
    EXPECT_THAT(monitor.progressDisplay->GetText(),
                StartsWith("📈 进度: 5/20 (25.0%)\n💾 数据: 500 B/2.0 KB\n📄 当前: d"));

    // Blanking the label makes a redraw visible: 0.15 seconds cover one tick of the raised
    // interval, and after the toggle the label has to stay blank.
    monitor.progressDisplay->SetText("");
    Advance(0.15);
    EXPECT_THAT(monitor.progressDisplay->GetText(), Not(IsEmpty()));
    monitor.ToggleAutoRefresh();
    monitor.progressDisplay->SetText("");
    Advance(0.15);
    EXPECT_THAT(monitor.progressDisplay->GetText(), IsEmpty());

    mirror.server.Release();
    // The status still follows the download although the automatic refresh is off.
    RunUntil([&] { return monitor.statusDisplay->GetText() == "📊 状态: 已完成"; });
    EXPECT_EQ(InstalledFiles(data / "GameData"), files);
}

TEST_F(ManagerPanels, TheAdapterDrivesTheSkeletonAndHearsEveryManager) {
    Publish(1);
    auto& adapter = Add<DownloadUIAdapter>();
    adapter.statusText = NewLabel();
    adapter.downloadButton = NewButton();
    adapter.cancelButton = NewButton();
    adapter.resumeButton = NewButton();
    Step();
    EXPECT_FALSE(adapter.resumeButton->Owner().IsActive());

    Click(*adapter.downloadButton);
    EXPECT_FALSE(adapter.downloadButton->Interactable());
    EXPECT_TRUE(adapter.cancelButton->Interactable());
    RunUntil([&] { return adapter.statusText->GetText() == "✅ 下载完成!"; });
    EXPECT_TRUE(adapter.downloadButton->Interactable());

    // The name carries platform and version; its presence is what makes the resume button usable
    // at the next check.
    WriteResumeFile(data / "download_progress_StandaloneWindows64_107.json", {"a"});
    adapter.CheckResumableState();
    EXPECT_TRUE(adapter.resumeButton->IsUsable());
    // Raised without any manager behind it, which shows that the adapter listens to the shared
    // events rather than to one download.
    DownloadEvents::TriggerStatusChanged(DownloadStatus::Paused, "");
    EXPECT_EQ(adapter.statusText->GetText(), "状态: 已暂停");
}

TEST_F(ManagerPanels, TheDebugPanelsStartButtonComesBackAfterEveryRun) {
    auto& panel = Add<BackgroundDownloadUIController>();
    panel.targetVersion = kVersion;
    panel.statusText = NewLabel();
    panel.totalProgressText = NewLabel();
    panel.elapsedTimeText = NewLabel();
    panel.startDownloadButton = NewButton();
    panel.cancelDownloadButton = NewButton();
    panel.pauseDownloadButton = NewButton();
    Step();
    EXPECT_FALSE(panel.cancelDownloadButton->Interactable());
    // Takes the start button becoming usable again as the sign that a run has ended, whichever way
    // it went.
    const auto statusAtEnd = [&] {
        RunUntil([&] { return panel.startDownloadButton->Interactable(); });
        return panel.statusText->GetText();
    };

    // Nothing has been published yet, so this run has no manifest to fetch and must fail.
    Click(*panel.startDownloadButton);
    EXPECT_EQ(statusAtEnd(), "[后台下载] 失败");

    const auto files = Publish(30);
    StallAfter(5);
    Click(*panel.startDownloadButton);
    WaitForStalled(10);
    // Pausing ends the run too, and this panel reports it as failed. The next start then has to
    // complete all 30 files.
    Click(*panel.pauseDownloadButton);
    EXPECT_EQ(statusAtEnd(), "❌ [后台下载] 下载失败!");

    mirror.server.Release();
    Click(*panel.startDownloadButton);
    EXPECT_EQ(statusAtEnd(), "✅ [后台下载] 下载完成!");
    EXPECT_EQ(panel.totalProgressText->GetText(), "[后台下载] 总进度: 30/30 (100.0%)");
    EXPECT_THAT(panel.elapsedTimeText->GetText(), StartsWith("已用时间: 00:"));
    EXPECT_EQ(InstalledFiles(data / "BackgroundDownload"), files);
}

// Each panel logs one line more than its limit. Trimming cuts deeper than the limit itself: 101
// lines at a limit of 100 leave 89, the newest last, and 6 lines at a limit of 5 leave none.
TEST_F(ManagerPanels, TheDebugLogIsTrimmedToItsNewestLines) {
    for (const auto& [limit, kept] : {std::pair{100, 89}, {5, 0}}) {
        auto& panel = Add<BackgroundDownloadUIController>();
        panel.debugLogText = NewLabel();
        panel.maxDebugLogLines = limit;
        for (int line = 0; line <= limit; ++line) panel.AddDebugLog(std::to_string(line));
        const auto lines = base::SplitLines(panel.debugLogText->GetText());
        ASSERT_THAT(lines, SizeIs(kept));
        if (kept > 0) EXPECT_TRUE(lines.back().ends_with(" [信息] 100"));
    }
}

TEST_F(ManagerPanels, TheBinderWiresButtonsByName) {
    const auto files = Publish(3);
    // Lists one of the three files as done, so the resumed run may request only the other two.
    WriteResumeFile(data / "Downloads/download_progress.json", {files.begin()->first});
    auto& downloader = Add<VersionMatchedDownloader>();
    downloader.targetResv = kVersion;
    const auto download = NewButton("DownloadButton");
    const auto resume = NewButton("ResumeButton");
    auto& label = support::AddElement<Text>(*resume);
    // Added after the downloader and the named buttons, so that they exist when it looks for them
    // in the next step.
    Add<DownloadButtonBinder>();
    Step();
    EXPECT_EQ(label.GetText(), "恢复下载");
    // The extra parentheses keep the comma inside the braces from splitting the macro's argument.
    EXPECT_EQ(label.Rectangle().Size(), (engine::Vector2{120, 40}));

    Click(*resume);
    RunUntil([&] { return !downloader.IsDownloading(); });
    EXPECT_THAT(mirror.RequestedFiles(), SizeIs(2));
    EXPECT_FALSE(resume->Owner().IsActive());
    EXPECT_TRUE(download->Interactable());
}

}  // namespace
}  // namespace lumbra::PatchDownloader
