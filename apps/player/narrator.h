#pragma once

#include <string_view>

#include "base/object.h"
#include "engine/scene/scenes.h"
#include "framework/shared_array.h"
#include "patch/records/download_records.h"

namespace player {

/// One line on the standard output, at once: a script may be waiting for it.
void Say(std::string_view topic, std::string_view text);

/// Drops every console message but the errors. The console mirrors the whole log, which is many lines for each file of
/// a download, and the daily file has them all.
void PrintOnlyErrors();

/// Tells in a few lines what happens: the scenes, the dialogs and the downloads, with a line about a download's
/// progress each second or so, as the download scene's bar shows it. Main thread only.
class Narrator : public base::Object {
public:
    Narrator();

private:
    void OnSceneLoaded(const engine::Scene& scene, engine::LoadMode mode);
    void OnSceneUnloaded(const engine::Scene& scene);
    void OnDialogRequested(const lumbra::ObjectArray& request);
    void OnProgressUpdated(const lumbra::PatchDownloader::DownloadProgressInfo& info);
    void OnDownloadCompleted(bool succeeded);

    bool _hasDownloaded = false;
    /// When the run's last progress line was printed, on the real clock; absent before its first.
    std::optional<double> _progressSaidAt;
    bool _hasSaidWhole = false;
};

}  // namespace player
