#pragma once

#include <string>

#include "engine/scene/component.h"

namespace lumbra::PatchDownloader {

/// The least that drives the example manager: it points it at "GameData" in the data folder, and has a method for
/// each of three buttons.
class SimpleDownloadController : public engine::Component {
public:
    static void Reflect(base::TypeBuilder<SimpleDownloadController>& type);

    int targetVersion = 107;
    std::string platform = "StandaloneWindows64";

    void OnStartDownload();
    void OnResumeDownload();
    void OnCancelDownload();

protected:
    void OnStart() override;
};

}  // namespace lumbra::PatchDownloader
