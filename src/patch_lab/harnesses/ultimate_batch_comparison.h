#pragma once

#include "patch_lab/harnesses/strategy_harness.h"

namespace lumbra::PatchDownloader {

/// Benchmarks strategies A, B, C and the hybrid on the same files, and sets their counts of writes against the patch
/// downloader's one write for each file.
class UltimateBatchComparison : public StrategyHarness {
public:
    struct TestResult : StrategyResult {
        /// The highest of the heap's samples, taken each second.
        int64_t PeakMemory = 0;
        int DiskIOCount = 0;
        std::string SpecialInfo;
    };

    /// The latest result of each entry.
    struct AllResults {
        std::optional<TestResult> Existing;
        std::optional<TestResult> MethodA;
        std::optional<TestResult> MethodB;
        std::optional<TestResult> MethodC;
        std::optional<TestResult> Hybrid;
    };

    static void Reflect(base::TypeBuilder<UltimateBatchComparison>& type);

    bool testExistingMethod = true;
    bool testMethodA = true;
    bool testMethodB = true;
    bool testMethodC = true;
    bool testHybridMethod = true;
    AllResults results;

    Task<> TestAllMethods() override;
    void PrintUltimateComparison() const;

protected:
    void OnStart() override;

private:
    Task<> PrepareTestResources();
    /// Stands for the patch downloader, which it sets up but does not run.
    Task<> TestExisting();
    Task<> TestMethodA();
    Task<> TestMethodB();
    Task<> TestMethodC();
    Task<> TestHybrid();
    template <class Strategy>
    Task<> Test(const char* name, const char* title, EntryRoutine<Strategy, typename Strategy::OnComplete> entry,
                std::optional<TestResult>& slot);
    static Task<> MonitorMemory(Callback<void(int64_t)> onUpdate);
    static void LogRanking(const std::vector<TestResult>& ranking);
};

}  // namespace lumbra::PatchDownloader
