#pragma once

#include <optional>
#include <string>

#include "base/ordered_map.h"
#include "engine/scene/component.h"
#include "patch_lab/harnesses/mode_timing.h"

namespace lumbra::PatchDownloader {

/// Times the patch downloader's batch modes one after the other, and logs how they compare with no batching. The files,
/// mirrors and folder are those that the downloader is set to. Main thread only.
class QuickBatchTest : public engine::Component {
public:
    using BatchMode = DownloaderBatchMode;
    using TestResult = ModeTiming;

    static void Reflect(base::TypeBuilder<QuickBatchTest>& type);

    bool autoStartOnPlay = true;
    /// All but AutoSelect; otherwise only `singleTestMode`.
    bool testAllModes = true;
    BatchMode singleTestMode = BatchMode::QueueBatch;
    /// Scene data may set it; it steers nothing.
    std::string targetResv = "1.0.0";
    /// The latest result of each mode, by the mode's name.
    base::OrderedMap<std::string, TestResult> results;

    void ManualStartTest();
    void ManualTestSingleMode();
    Task<> RunTests();
    Task<> TestMode(BatchMode mode);

    void PrintFinalResults() const;
    /// Disabled does not compete.
    [[nodiscard]] std::optional<TestResult> GetFastestMode() const;
    [[nodiscard]] static std::string GetModeName(BatchMode mode);
    [[nodiscard]] static std::string GetModeIcon(BatchMode mode);

protected:
    void OnStart() override;

private:
    void StartIfPlaying(Task<> test);
    static void InitializeDownloader();
    [[nodiscard]] const TestResult* FindResult(BatchMode mode) const;
    void PrintResult(const TestResult& result) const;
};

}  // namespace lumbra::PatchDownloader
