#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "installers/archive/check_zip_assets.h"
#include "installers/archive/zip_helper.h"

namespace lumbra {

class ProgressPanel;

/// A first installation from one archive: fetches it, extracts it into "bundles" and shows how far that has come.
/// A failure ends in a dialog that restarts it or quits. Main thread only.
class ZipInstall : public base::Object {
public:
    /// A preference that is 1 once the first start of a download has been reported.
    static constexpr const char* firstDownload = "firstDownload";

    /// The work is done in routines of `host`. `onInstalled` follows shortly after the extraction.
    ZipInstall(engine::Component& host, const ProgressPanel& panel, Callback<void()> onInstalled);

    /// Only the first call counts.
    void InitZipUtility(const std::vector<std::string>& mirrors);
    /// Both throw NullReferenceError before `InitZipUtility`. They take over from an attempt that is under way.
    void StartDownloadZipFile();
    void ReStartDownloadZipFile();

private:
    void DownloadZipFile();
    Task<> Download();
    void RefreshDownLoadSpeed(const CheckZipAssets::DownloadProgressEventArgs& progress) const;
    void OnDownloaded();

    Task<> Extract();
    void UpdateProgress(const ZipHelper::ProgressEventArgs& progress) const;
    void OnExtracted() const;

    void OfferRestart();

    engine::Component& _host;
    const ProgressPanel& _panel;
    Callback<void()> _onInstalled;
    Handle<CheckZipAssets> _zipAssets;
    Handle<ZipHelper> _zipHelper;
    engine::Routine _download;
    engine::Routine _extraction;
    bool _hasArchive = false;
};

}  // namespace lumbra
