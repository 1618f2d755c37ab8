#pragma once

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "base/scope_guard.h"
#include "engine/scene/component.h"
#include "patch/strategies/queue_runner.h"

namespace engine::ui {
class Button;
class Slider;
class Text;
}  // namespace engine::ui

namespace lumbra::PatchDownloader {

/// What a harness keeps of any strategy's run.
struct StrategyResult {
    std::string MethodName;
    bool Success = false;
    int TotalFiles = 0;
    int SuccessFiles = 0;
    int FailedFiles = 0;
    int64_t TotalBytes = 0;
    float TotalTime = 0;
    float AverageSpeedMBps = 0;

    [[nodiscard]] static StrategyResult Of(std::string methodName, bool success, const TransferStats& stats);
    [[nodiscard]] float SuccessRate() const;
};

/// What the harnesses that compare strategies share: the files of one manifest, fetched from the development mirrors, a
/// semaphore for all runs, and the ranking. It lives with its scene. Main thread only.
class StrategyHarness : public engine::Component {
public:
    static void Reflect(base::TypeBuilder<StrategyHarness>& type);

    std::string platform = "StandaloneWindows64";
    int targetResv = 107;
    /// Mind that an empty one becomes "bundles" in the data folder, which is the installed game.
    std::string outputDir;
    int maxConcurrent = 30;

    // Any control may be absent.
    Handle<engine::ui::Button> testAllButton;
    Handle<engine::ui::Text> statusText;
    Handle<engine::ui::Slider> progressBar;

    /// Runs the strategies in turn and logs the comparison. The component must have started.
    virtual Task<> TestAllMethods() = 0;

    void UpdateStatus(const std::string& message) const;
    void UpdateProgress(float progress) const;

protected:
    template <class Strategy, class OnComplete>
    using EntryRoutine = Task<> (Strategy::*)(ResourceList, Handle<DownloadService>, std::string,
                                              CrossPlatformSemaphore, std::string, Callback<void(float)>, OnComplete);

    /// Throws OutOfRangeError for `maxConcurrent` below 1.
    void OnStart() override;
    void StartOnClick(const Handle<engine::ui::Button>& button, Callback<Task<>()> test);

    /// Fetches the manifest into `testResources`, every version's entries alike. False after a logged failure.
    Task<bool> FetchTestResources();

    /// Runs a new component of the strategy, with its default settings, on the test resources, and then destroys it.
    template <class Strategy>
    Task<> RunStrategy(EntryRoutine<Strategy, typename Strategy::OnComplete> entry, Callback<void(float)> onProgress,
                       Strategy::OnComplete onComplete) {
        const Handle<Strategy> strategy = Owner().AddComponent<Strategy>();
        const base::ScopeGuard destroy([&strategy] { engine::Destroy(strategy); });
        co_await (*strategy.*entry)(testResources, _downloadService, outputDir, _semaphore.value(), platform,
                                    onProgress, onComplete);
    }

    /// The results that exist, the fastest first. Equal times keep their order, and a failed run counts like any other.
    template <class Result>
    [[nodiscard]] static std::vector<Result> Rank(std::initializer_list<std::optional<Result>> results) {
        std::vector<Result> ranking;
        for (const std::optional<Result>& result : results) {
            if (result) ranking.push_back(*result);
        }
        std::ranges::stable_sort(ranking, {}, &Result::TotalTime);
        return ranking;
    }

    /// The first lines about the result at a position of the ranking, counted from 0.
    static void LogPlace(size_t position, const StrategyResult& result);
    static void LogSlowdown(const StrategyResult& result, const StrategyResult& fastest);

    ResourceList testResources;

private:
    Handle<DownloadService> _downloadService;
    std::optional<CrossPlatformSemaphore> _semaphore;
};

}  // namespace lumbra::PatchDownloader
