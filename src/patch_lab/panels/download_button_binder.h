#pragma once

#include "engine/scene/component.h"

namespace lumbra::PatchDownloader {

/// When it starts, wires the scene's "DownloadButton", "CancelButton" and "ResumeButton" to its first
/// `VersionMatchedDownloader`, even if the downloader has wired them itself.
class DownloadButtonBinder : public engine::Component {
protected:
    void OnStart() override;
};

}  // namespace lumbra::PatchDownloader
