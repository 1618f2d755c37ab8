#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "framework/vocabulary.h"
#include "installers/cdn/queue_plan.h"
#include "installers/cdn/web_request_semaphore.h"

namespace lumbra {

/// The older patch updater, which on-demand downloads still use. It compares one patch version's list with the local
/// asset manifest, fetches what differs into "cache", one file at a time, then copies it to "bundles" and records it.
///
/// Run the manifest check, and after `DownManifestError(false)` call `StartDownPath`, which ends in `copyFileCallback`
/// or `OnNetworkError`. Hold it in a shared pointer: its routines, which belong to the host, then keep it alive.
/// Main thread only.
class AssetsUpdator : public base::Object {
public:
    using SimpleSemaphore = WebRequestSemaphore;

    /// Everything has been fetched; copying starts.
    Callback<void()> downFinishCallback;
    /// Everything is installed and recorded.
    Callback<void()> copyFileCallback;
    /// The bytes since the last report, at most once a second.
    Callback<void(uint64_t)> downloadSpeedCallback;
    /// After each file of the copying.
    Callback<void(int done, int total)> downFileCallBack;
    /// The manifest check has ended.
    Callback<void(bool hasError)> DownManifestError;
    /// A file could not be fetched, copied or recorded. The cache stays for the next run.
    Callback<void()> OnNetworkError;

    /// What the cache lacked at the manifest check, and how much of it has come since.
    uint64_t totalBytes = 0;
    uint64_t downloadBytes = 0;
    /// By the file names of the game's modules, from the caller.
    std::optional<std::map<std::string, std::string>> hotDllDic;
    /// One of those has been installed.
    bool havaDll = false;

    AssetsUpdator(std::string newVersion, std::vector<std::string> downloadUrls, Handle<engine::Component> host);

    /// The manifest check. It asks each mirror once, and ends with one call of `DownManifestError`.
    Task<> DownManifest();
    /// Starts that on the host.
    void CheckUpdate();
    /// Does nothing during a download.
    void StartDownPath();

    /// The download is sequential whatever these say.
    void SetQueueDownloadConfig(bool useQueueDownload, int maxQueues, int maxConcurrent);

private:
    enum class Attempt { Succeeded, TryNextMirror, GiveUp };

    /// Makes the attempt on each mirror in turn, with a pause between them, until one settles it.
    Task<bool> TryMirrors(Callback<Task<Attempt>(std::string mirror)> attempt) const;

    bool CheckDownDirectory();
    Task<Attempt> FetchManifest(std::string mirror);
    /// False when the text is no patch list.
    bool CheckNeedDownAssets(const std::string& text);
    void SelectChanged(const std::vector<PatchEntry>& entries);
    Task<> CheckForResume();
    void GetNeedDownAssetsSize();

    Task<> DownPath();
    Task<bool> FetchMissingFiles();
    Task<Attempt> FetchFile(PatchEntry entry, std::string mirror);
    void ReportSpeed();
    Task<bool> InstallFiles();
    Task<bool> InstallFile(std::string name);
    Task<bool> UpdateVersion(std::vector<PatchEntry> installed);
    [[nodiscard]] bool IsDllFile(const std::string& name) const { return hotDllDic && hotDllDic->contains(name); }
    void DownFinishOne(int total, int done) const { downFileCallBack(done, total); }

    void InitializeQueues() { _queuePlan = QueuePlan(maxQueues); }
    void DistributeAssetsToQueues() { _queuePlan.Distribute(needDownAssets, already); }

    base::OrderedMap<std::string, PatchEntry> needDownAssets;
    /// Fetched since the manifest check.
    std::set<std::string> currentDownAssets;
    std::vector<std::string> downloadUrls;
    std::string patchVersion;
    Handle<engine::Component> hostBehaviour;
    std::string downCashPath;
    std::string persistentPath;
    std::optional<BuildTool::LocalPatchAssetsManifest> localPatch;
    /// Absent unless the last manifest check succeeded.
    std::optional<BuildTool::PatchVersionAssetsManifest> serverPatch;
    /// The hashes of the files that were found whole in the cache.
    std::map<std::string, std::string> already;
    int maxQueues = 6;
    int maxConcurrent = 12;
    bool useQueueDownload = true;
    QueuePlan _queuePlan{maxQueues};

    engine::Routine _download;
    uint64_t _unreportedBytes = 0;
    double _lastReportTime = 0;
};

}  // namespace lumbra
