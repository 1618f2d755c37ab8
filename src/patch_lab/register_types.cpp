#include "patch_lab/register_types.h"

#include "base/reflection/type_builder.h"
#include "patch/register_types.h"
#include "patch_lab/examples/cross_assembly_interaction.h"
#include "patch_lab/examples/scene_switch_tester.h"
#include "patch_lab/harnesses/batch_download_comparison.h"
#include "patch_lab/harnesses/batch_download_test_controller.h"
#include "patch_lab/harnesses/quick_batch_test.h"
#include "patch_lab/harnesses/ultimate_batch_comparison.h"
#include "patch_lab/managers/background_download_coroutine.h"
#include "patch_lab/managers/manager_hosts.h"
#include "patch_lab/managers/version_matched_downloader.h"
#include "patch_lab/panels/background_download_monitor.h"
#include "patch_lab/panels/background_download_ui_controller.h"
#include "patch_lab/panels/download_button_binder.h"
#include "patch_lab/panels/download_ui_adapter.h"
#include "patch_lab/panels/simple_download_controller.h"
#include "patch_lab/strategies/adaptive_batch_downloader.h"
#include "patch_lab/strategies/batch_download_optimizer.h"
#include "patch_lab/strategies/hybrid_batch_downloader.h"
#include "patch_lab/strategies/pipeline_batch_downloader.h"

namespace lumbra {
namespace {

using namespace PatchDownloader;

void RegisterManagers() {
    base::Register<NetworkLibrary>("PatchDownloader.NetworkLibrary");
    base::Register<SceneIndependentController>("PatchDownloader.SceneIndependentController");
    base::Register<DownloadManagerPersistence>("PatchDownloader.DownloadManagerPersistence");
    base::Register<MainThreadDispatcher>("PatchDownloader.MainThreadDispatcher");
    base::Register<SteppedDownloader>("PatchDownloader.SteppedDownloader");
    base::Register<BackgroundDownloadCoroutine>("PatchDownloader.BackgroundDownloadCoroutine");
    base::Register<VersionMatchedDownloader>("PatchDownloader.VersionMatchedDownloader");
}

void RegisterPanels() {
    base::Register<SimpleDownloadController>("PatchDownloader.SimpleDownloadController");
    base::Register<BackgroundDownloadMonitor>("PatchDownloader.BackgroundDownloadMonitor");
    base::Register<DownloadUIAdapter>("PatchDownloader.DownloadUIAdapter");
    base::Register<BackgroundDownloadUIController>("PatchDownloader.BackgroundDownloadUIController");
    base::Register<DownloadButtonBinder>("PatchDownloader.DownloadButtonBinder");
}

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
    const auto asComponent = [](auto& type) { type.template Base<engine::Component>(); };
    base::Register<MessageBridge>("PatchDownloader.CrossAssemblyInteraction.MessageBridge", asComponent);
    base::Register<DownloadConfigSO>("PatchDownloader.CrossAssemblyInteraction.DownloadConfigSO");
    base::Register<DownloadStatusSO>("PatchDownloader.CrossAssemblyInteraction.DownloadStatusSO");
    base::Register<DownloaderAssemblyExample>("PatchDownloader.CrossAssemblyInteraction.DownloaderAssemblyExample",
                                              asComponent);
    base::Register<MainAssemblyExample>("PatchDownloader.CrossAssemblyInteraction.MainAssemblyExample", asComponent);
}

}  // namespace

void RegisterPatchLabTypes() {
    RegisterPatchTypes();
    RegisterManagers();
    RegisterPanels();
    RegisterStrategies();
    RegisterHarnesses();
    RegisterExamples();
}

}  // namespace lumbra
