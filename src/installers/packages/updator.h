#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "assets/messages/asset_package.h"
#include "assets/packages/http_downloader.h"
#include "engine/async/routine.h"
#include "framework/vocabulary.h"

namespace lumbra {

/// Brings the files of the package database up to date, and records each in the local copy "tmp" as it arrives.
///
/// It asks for dialogs through `ShowDownloadDiolag` and reports through `UpdatorProgress`, where done equal to total is
/// the end. Make it in a shared pointer: it then stays alive for as long as it has work. Main thread only.
class Updator : public base::Object {
public:
    /// Made by each selection.
    std::shared_ptr<HttpDownloader> downloader;
    /// Of the files queued.
    uint64_t totalBytes = 0;
    /// A module has been queued.
    bool havaDll = false;

    /// Fetches the remote database, selects the files, and asks the player before it downloads them.
    void CheckUpdate();
    /// Starts on the selected files a moment later.
    void StartUpdate();

private:
    using Packages = Framework::Vcs::Packages;
    using Asset = Framework::Vcs::Asset;

    void SelectAssets();
    void OnSelectAssets(bool showDialog = false);
    /// Queues the new and changed files. Throws for a damaged database or a hostile name.
    void CheckAssetSelect();
    /// Queues the files that are recorded but not there. True when there is none.
    bool CheckAsset();
    void Queue(const std::string& name, const Asset& asset);
    void AskToDownload();

    void UpdateProcess();
    void StartDownloader();
    void OnGetFile();
    /// False when the remote database does not list the file.
    bool Record(const std::string& name);
    void SaveAndReport();
    void OnGetFileError(const std::string& err);
    void NotifyComplete();

    /// Logs the error, and offers the player to retry or to quit.
    void Fail(const std::string& err, void (Updator::*retry)());
    /// Unlike a bound method, the action owns this object.
    [[nodiscard]] Callback<void()> Action(void (Updator::*step)());
    /// For a wait on the launcher or the downloader, whose callbacks do not own it. Ended by `_stayAlive.Stop()`.
    void StayAlive();
    Task<> Idle();

    std::string localVersionFile;
    std::optional<Packages> localDB;
    std::optional<Packages> remoteDB;
    int totalCount = 0;
    int downloadedCount = 0;
    /// The folders of the queued files, which the downloader does not make.
    std::set<std::string> _folders;
    engine::Routine _stayAlive;
};

}  // namespace lumbra
