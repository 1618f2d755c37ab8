/*
 * Enters the batch strategies, their harnesses and the examples in the type registry, under names
 * given as text. `RegisterBatchTypes` runs the three groups in turn. The names are dotted and
 * leave out the outer namespace: `lumbra::PatchDownloader::QuickBatchTest` becomes
 * `PatchDownloader.QuickBatchTest`.
 */
#include "patch_lab/batch_types.h"

#include "base/reflection/type_builder.h"
#include "patch_lab/examples/cross_assembly_interaction.h"
#include "patch_lab/examples/scene_switch_tester.h"
#include "patch_lab/harnesses/batch_download_comparison.h"
#include "patch_lab/harnesses/batch_download_test_controller.h"
#include "patch_lab/harnesses/quick_batch_test.h"
#include "patch_lab/harnesses/ultimate_batch_comparison.h"
#include "patch_lab/strategies/adaptive_batch_downloader.h"
#include "patch_lab/strategies/batch_download_optimizer.h"
#include "patch_lab/strategies/hybrid_batch_downloader.h"
#include "patch_lab/strategies/pipeline_batch_downloader.h"

namespace lumbra {
namespace {

using namespace PatchDownloader;

// The texts do not follow the classes: renaming a class in C++ leaves its registered name as it
// is, so whatever refers to the type by that name goes on matching.
void RegisterStrategies() {
    base::Register<BatchDownloadOptimizer>("PatchDownloader.BatchDownloadOptimizer");
    base::Register<AdaptiveBatchDownloader>("PatchDownloader.AdaptiveBatchDownloader");
    base::Register<PipelineBatchDownloader>("PatchDownloader.PipelineBatchDownloader");
    base::Register<HybridBatchDownloader>("PatchDownloader.HybridBatchDownloader");
}

void RegisterHarnesses() {
    base::Register<StrategyHarness>("PatchDownloader.StrategyHarness");
    base::Register<BatchDownloadComparison>("PatchDownloader.BatchDownloadComparison");
    base::Register<UltimateBatchComparison>("PatchDownloader.UltimateBatchComparison");
    base::Register<QuickBatchTest>("PatchDownloader.QuickBatchTest");
    base::Register<BatchDownloadTestController>("PatchDownloader.BatchDownloadTestController");
}

void RegisterExamples() {
    base::Register<SceneSwitchTester>("PatchDownloader.SceneSwitchTester");

    using namespace CrossAssemblyInteraction;
    // For components that declare no `Reflect` of their own in which to name their base. The
    // parameter is `auto&` because the builder's type differs from class to class. The two data
    // assets name their base in `Reflect` and are registered without it.
    const auto asComponent = [](auto& type) { type.template Base<engine::Component>(); };
    base::Register<MessageBridge>("PatchDownloader.CrossAssemblyInteraction.MessageBridge", asComponent);
    base::Register<DownloadConfigSO>("PatchDownloader.CrossAssemblyInteraction.DownloadConfigSO");
    base::Register<DownloadStatusSO>("PatchDownloader.CrossAssemblyInteraction.DownloadStatusSO");
    base::Register<DownloaderAssemblyExample>("PatchDownloader.CrossAssemblyInteraction.DownloaderAssemblyExample",
                                              asComponent);
    base::Register<MainAssemblyExample>("PatchDownloader.CrossAssemblyInteraction.MainAssemblyExample", asComponent);
}

}  // namespace

void RegisterBatchTypes() {
    RegisterStrategies();
    RegisterHarnesses();
    RegisterExamples();
}

}  // namespace lumbra
