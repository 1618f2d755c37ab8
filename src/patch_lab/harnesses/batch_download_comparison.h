#pragma once

#include "patch_lab/harnesses/strategy_harness.h"

namespace lumbra::PatchDownloader {

/// Runs strategies A, B and C on the same files, singly or in turn, and recommends the fastest. Nothing keeps two tests
/// from running at once; they then share the permits and the folder.
class BatchDownloadComparison : public StrategyHarness {
public:
    struct MethodResult : StrategyResult {
        std::string AdditionalInfo;
    };

    /// The latest result of each strategy.
    struct ComparisonResults {
        std::optional<MethodResult> MethodA;
        std::optional<MethodResult> MethodB;
        std::optional<MethodResult> MethodC;
    };

    static void Reflect(base::TypeBuilder<BatchDownloadComparison>& type);

    Handle<engine::ui::Button> testMethodAButton;
    Handle<engine::ui::Button> testMethodBButton;
    Handle<engine::ui::Button> testMethodCButton;
    ComparisonResults results;

    Task<> TestMethodA();
    Task<> TestMethodB();
    Task<> TestMethodC();
    Task<> TestAllMethods() override;
    /// Fetches the list unless it is there already, and gives whether it has files.
    Task<bool> PrepareTestResources();

    static void PrintResult(const std::optional<MethodResult>& result);
    void PrintComparisonResults() const;

protected:
    void OnStart() override;

private:
    template <class Strategy>
    Task<> Test(const char* letter, const char* title, EntryRoutine<Strategy, typename Strategy::OnComplete> entry,
                std::optional<MethodResult>& slot);
};

}  // namespace lumbra::PatchDownloader
