#pragma once

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/legacy/asset_loader.h"
#include "engine/bundles/bundle_index.h"

namespace lumbra::Framework::StaleAsset {

/// What the source files of `AssetLoader` share.
struct LoaderState {
    using Queue = std::vector<AssetLoader::Request>;

    static LoaderState& Get();

    /// Whether a load of that bundle can be tried in the present mode. If not, the console says why.
    [[nodiscard]] bool CanLoad(const std::string& bundleName) const;

    AssetLoader::AssetConfiguration configuration;
    Handle<engine::BundleIndex> manifest;

    AssetLoader::Counts refs{AssetLoader::Capacity};
    std::unordered_map<std::string, AssetLoader::BundlePtr> caches{AssetLoader::Capacity};
    std::unordered_map<std::string, engine::PendingBundle> bundleInProgress{AssetLoader::Capacity};

    /// The two stages: requests that wait for their bundle files, and those that wait for their assets.
    Queue asyncLoadBundleInfoList;
    Queue asyncLoadAssetInfoList;
    /// Records that are free for the next request.
    std::deque<AssetLoader::Request> asyncLoadInfoCacheList;
};

/// Whether the delegate of editor mode is set. If not, the console says so.
[[nodiscard]] bool RequireDelegate(const base::CallbackBase& delegate);

}  // namespace lumbra::Framework::StaleAsset
