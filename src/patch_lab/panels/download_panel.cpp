#include "patch_lab/panels/download_panel.h"

namespace lumbra::PatchDownloader {

template <class Action>
void DownloadPanel::ForEachHandler(Action action) {
    action(DownloadEvents::OnStatusChanged, Bind<&DownloadPanel::OnDownloadStatusChanged>(this));
    action(DownloadEvents::OnProgressUpdated, Bind<&DownloadPanel::OnDownloadProgressUpdated>(this));
    action(DownloadEvents::OnDownloadError, Bind<&DownloadPanel::OnDownloadError>(this));
    action(DownloadEvents::OnDownloadCompleted, Bind<&DownloadPanel::OnDownloadCompleted>(this));
    action(DownloadEvents::OnResumableStateChanged, Bind<&DownloadPanel::OnResumableStateChanged>(this));
}

void DownloadPanel::Subscribe() {
    ForEachHandler([](auto& event, const auto& handler) { event += handler; });
}

void DownloadPanel::OnDestroy() {
    ForEachHandler([](auto& event, const auto& handler) { event -= handler; });
}

}  // namespace lumbra::PatchDownloader
