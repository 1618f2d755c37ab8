#include "installers/register_types.h"

#include "assets/loading/on_demand_asset_downloader.h"
#include "base/reflection/type_builder.h"
#include "channels/register_types.h"
#include "installers/cdn/assets_updator.h"
#include "installers/cdn/simple_download_service.h"
#include "patch/register_types.h"

namespace lumbra {
namespace {

OnDemandAssetDownloader::Updater MakeOnDemandUpdater(const std::string& version,
                                                     const std::vector<std::string>& downloadUrls,
                                                     const Handle<engine::Component>& host) {
    const auto updator = std::make_shared<AssetsUpdator>(version, downloadUrls, host);
    return {.instance = updator,
            .SetQueueDownloadConfig = Bind<&AssetsUpdator::SetQueueDownloadConfig>(updator.get()),
            .CheckUpdate = Bind<&AssetsUpdator::CheckUpdate>(updator.get()),
            .StartDownPath = Bind<&AssetsUpdator::StartDownPath>(updator.get()),
            .DownManifestError = &updator->DownManifestError,
            .downFinishCallback = &updator->downFinishCallback,
            .copyFileCallback = &updator->copyFileCallback,
            .OnNetworkError = &updator->OnNetworkError};
}

}  // namespace

void RegisterInstallerTypes() {
    RegisterChannelTypes();
    RegisterPatchTypes();
    base::Register<SimpleDownloadService>("SimpleDownloadService");
    OnDemandAssetDownloader::RegisterUpdater("AssetsUpdator", &MakeOnDemandUpdater);
}

}  // namespace lumbra
