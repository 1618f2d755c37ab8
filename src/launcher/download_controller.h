#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace lumbra {

/// What the launcher needs of the download scene's controller. The component that implements it is found by that.
class IDownloadController {
public:
    virtual ~IDownloadController() = default;

    /// Prepares the patch downloader for that version and those mirrors, and starts no download.
    virtual void InitializeAssetsUpdator(const std::string& patchVersion,
                                         const std::vector<std::string>& downloadUrls) = 0;

    /// The first such component on an active object.
    [[nodiscard]] static base::Handle<engine::Component> Find();
};

}  // namespace lumbra
