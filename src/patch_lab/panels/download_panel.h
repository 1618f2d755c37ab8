#pragma once

#include <string>

#include "engine/scene/component.h"
#include "patch_lab/managers/download_events.h"

namespace lumbra::PatchDownloader {

/// A component that listens to the five download events, whichever manager raises them, until it is destroyed.
class DownloadPanel : public engine::Component {
protected:
    void Subscribe();
    void OnDestroy() override;

    virtual void OnDownloadStatusChanged(DownloadStatus status, const std::string& message) = 0;
    virtual void OnDownloadProgressUpdated(const LiveProgress& progress) = 0;
    virtual void OnDownloadError(const std::string& error) = 0;
    virtual void OnDownloadCompleted(bool success) = 0;
    virtual void OnResumableStateChanged(bool canResume) = 0;

private:
    template <class Action>
    void ForEachHandler(Action action);
};

}  // namespace lumbra::PatchDownloader
