#include "patch_lab/manager_types.h"

#include "base/reflection/type_builder.h"
#include "patch_lab/managers/background_download_coroutine.h"
#include "patch_lab/managers/manager_hosts.h"
#include "patch_lab/managers/version_matched_downloader.h"
#include "patch_lab/panels/background_download_monitor.h"
#include "patch_lab/panels/background_download_ui_controller.h"
#include "patch_lab/panels/download_button_binder.h"
#include "patch_lab/panels/download_ui_adapter.h"
#include "patch_lab/panels/simple_download_controller.h"

namespace lumbra {

void RegisterManagerTypes() {
    using namespace PatchDownloader;
    base::Register<NetworkLibrary>("PatchDownloader.NetworkLibrary");
    base::Register<SceneIndependentController>("PatchDownloader.SceneIndependentController");
    base::Register<DownloadManagerPersistence>("PatchDownloader.DownloadManagerPersistence");
    base::Register<MainThreadDispatcher>("PatchDownloader.MainThreadDispatcher");
    base::Register<SteppedDownloader>("PatchDownloader.SteppedDownloader");
    base::Register<BackgroundDownloadCoroutine>("PatchDownloader.BackgroundDownloadCoroutine");
    base::Register<VersionMatchedDownloader>("PatchDownloader.VersionMatchedDownloader");
    base::Register<SimpleDownloadController>("PatchDownloader.SimpleDownloadController");
    base::Register<BackgroundDownloadMonitor>("PatchDownloader.BackgroundDownloadMonitor");
    base::Register<DownloadUIAdapter>("PatchDownloader.DownloadUIAdapter");
    base::Register<BackgroundDownloadUIController>("PatchDownloader.BackgroundDownloadUIController");
    base::Register<DownloadButtonBinder>("PatchDownloader.DownloadButtonBinder");
}

}  // namespace lumbra
