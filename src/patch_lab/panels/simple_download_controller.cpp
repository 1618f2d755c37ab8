#include "patch_lab/panels/simple_download_controller.h"

#include "base/reflection/type_builder.h"
#include "engine/application.h"
#include "patch_lab/managers/background_download_example.h"

namespace lumbra::PatchDownloader {

void SimpleDownloadController::Reflect(base::TypeBuilder<SimpleDownloadController>& type) {
    using T = SimpleDownloadController;
    type.Base<Component>()
        .Field<&T::targetVersion>("targetVersion")
        .Field<&T::platform>("platform")
        .Method<&T::OnStartDownload>("OnStartDownload")
        .Method<&T::OnResumeDownload>("OnResumeDownload")
        .Method<&T::OnCancelDownload>("OnCancelDownload");
}

void SimpleDownloadController::OnStart() {
    auto& manager = BackgroundDownloadExample::Instance();
    manager.SetNetworkLibrary(NetworkLibrary::EngineWebRequest);
    manager.SetDownloadParameters(platform, targetVersion, engine::Application::DataFolder() + "/GameData", 3);
}

void SimpleDownloadController::OnStartDownload() { BackgroundDownloadExample::Instance().StartDownloadAsync(); }

void SimpleDownloadController::OnResumeDownload() { BackgroundDownloadExample::Instance().ResumeDownloadAsync(); }

void SimpleDownloadController::OnCancelDownload() { BackgroundDownloadExample::Instance().CancelDownload(); }

}  // namespace lumbra::PatchDownloader
