/*
 * Gives the strategy comparisons their common ground: setup, the fetching of the file list, click
 * handling and the log lines of a ranking. OnStart creates the download service and the semaphore,
 * FetchTestResources uses the service to fill `testResources`, and the runs of derived harnesses
 * then draw on all three. StrategyResult::Of reduces any strategy's statistics to the figures that
 * can be compared.
 */
#include "patch_lab/harnesses/strategy_harness.h"

#include "base/exception.h"
#include "base/reflection/type_builder.h"
#include "engine/application.h"
#include "framework/files/unix_path.h"
#include "patch/log.h"
#include "patch/records/manifest_text.h"
#include "patch_lab/panels/widgets.h"

namespace lumbra::PatchDownloader {

// Copies the figures as they stand at the call, so the result does not depend on the statistics
// object afterwards. A file counts as a success once it is written.
StrategyResult StrategyResult::Of(std::string methodName, bool success, const TransferStats& stats) {
    return {.MethodName = std::move(methodName),
            .Success = success,
            .TotalFiles = stats.TotalFiles,
            .SuccessFiles = stats.WrittenFiles,
            .FailedFiles = stats.FailedFiles,
            .TotalBytes = stats.TotalBytes,
            .TotalTime = stats.ElapsedTime(),
            .AverageSpeedMBps = stats.AverageSpeedMBps()};
}

// Without the casts this would be an integer division, and 95 of 100 files would give 0 instead of
// 0.95.
float StrategyResult::SuccessRate() const { return static_cast<float>(SuccessFiles) / static_cast<float>(TotalFiles); }

void StrategyHarness::Reflect(base::TypeBuilder<StrategyHarness>& type) {
    type.Base<Component>()
        .Field<&StrategyHarness::platform>("platform")
        .Field<&StrategyHarness::targetResv>("targetResv")
        .Field<&StrategyHarness::outputDir>("outputDir")
        .Field<&StrategyHarness::maxConcurrent>("maxConcurrent")
        .Field<&StrategyHarness::testAllButton>("testAllButton")
        .Field<&StrategyHarness::statusText>("statusText")
        .Field<&StrategyHarness::progressBar>("progressBar");
}

void StrategyHarness::UpdateStatus(const std::string& message) const { Show(statusText, message); }

void StrategyHarness::UpdateProgress(float progress) const { Show(progressBar, progress); }

void StrategyHarness::OnStart() {
    _downloadService = Owner().AddComponent<DownloadService>();
    // All permits are free at the start. `maxConcurrent` is read only here, so changing it later
    // has no effect on the runs.
    _semaphore.emplace(maxConcurrent, maxConcurrent);
    if (outputDir.empty()) outputDir = UnixPath::Combine(engine::Application::DataFolder(), "bundles");
    StartOnClick(testAllButton, Bind<&StrategyHarness::TestAllMethods>(this));
}

void StrategyHarness::StartOnClick(const Handle<engine::ui::Button>& button, Callback<Task<>()> test) {
    // The listener keeps the callback, not a task, so each click makes and starts a new one.
    AddListener(button, Bind(this, [this, test = std::move(test)] { StartRoutine(test()); }));
}

Task<bool> StrategyHarness::FetchTestResources() {
    // An empty semaphore shows that OnStart has not run, in which case there is no download
    // service to call either.
    if (!_semaphore) throw base::InvalidOperationError("The harness has not started.");
    UpdateStatus("正在下载清单...");
    if (!co_await _downloadService->FetchManifest(platform, targetResv, outputDir)) {
        LogError("❌ 清单下载失败");
        co_return false;
    }
    // Reads the manifest from the folder that the fetch above was given. An earlier return leaves
    // the old list untouched.
    testResources = DownloadService::ParseManifest(UnixPath::Combine(outputDir, kRemoteManifestName));
    co_return true;
}

void StrategyHarness::LogPlace(size_t position, const StrategyResult& result) {
    constexpr std::string_view kMedals[] = {"🥇", "🥈", "🥉"};
    // Position 0 gets the gold medal and is shown as number 1. From position 3 on, two blanks
    // stand in for a medal.
    Log("{0} 第{1}名: {2}", position < std::size(kMedals) ? kMedals[position] : "  ", position + 1, result.MethodName);
    Log("   耗时: {0:F1}秒", result.TotalTime);
    Log("   速度: {0:F2}MB/s", result.AverageSpeedMBps);
}

void StrategyHarness::LogSlowdown(const StrategyResult& result, const StrategyResult& fastest) {
    // Relative to the fastest time: 15 s against 12 s gives (15 - 12) / 12 = 25.0% slower.
    Log("   比最快慢: {0:F1}%", (result.TotalTime - fastest.TotalTime) / fastest.TotalTime * 100);
}

}  // namespace lumbra::PatchDownloader
