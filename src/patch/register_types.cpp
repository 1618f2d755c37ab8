#include "patch/register_types.h"

#include "base/reflection/type_builder.h"
#include "framework/register_types.h"
#include "patch/high_speed_background_downloader.h"
#include "patch/strategies/queue_adaptive_downloader.h"
#include "patch/strategies/queue_batch_optimizer.h"
#include "patch/strategies/queue_pipeline_downloader.h"

namespace lumbra {

void RegisterPatchTypes() {
    using namespace PatchDownloader;
    RegisterFrameworkTypes();
    base::Register<DownloadStatus>("PatchDownloader.DownloadStatus");
    base::Register<DownloaderBatchMode>("PatchDownloader.HighSpeedBackgroundDownloader.BatchMode");
    base::Register<DownloadService>("PatchDownloader.DownloadService");
    base::Register<HighSpeedBackgroundDownloader>("PatchDownloader.HighSpeedBackgroundDownloader");

    const auto asComponent = [](auto& type) { type.template Base<engine::Component>(); };
    base::Register<QueueBatchOptimizer>("PatchDownloader.QueueBatchOptimizer", asComponent);
    base::Register<QueueAdaptiveDownloader>("PatchDownloader.QueueAdaptiveDownloader", asComponent);
    base::Register<QueuePipelineDownloader>("PatchDownloader.QueuePipelineDownloader", asComponent);
}

}  // namespace lumbra
