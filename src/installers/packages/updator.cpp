#include "installers/packages/updator.h"

#include <algorithm>

#include "base/files/files.h"
#include "base/files/paths.h"
#include "engine/application.h"
#include "engine/loop/console.h"
#include "framework/events/event_center.h"
#include "framework/log/rd.h"
#include "framework/log/zorv_debug.h"
#include "framework/timing/invocation.h"
#include "installers/archive/zip_download_flag.h"
#include "installers/download_utility.h"
#include "installers/packages/hot_update_white_list.h"
#include "launcher/dialog_request.h"
#include "launcher/game.h"
#include "launcher/log_manager.h"
#include "launcher/tables/download_event_definition.h"
#include "launcher/texts/download_language.h"

namespace lumbra {
namespace {

using Framework::Vcs::Packages;

bool IsUpdatedByHttp() {
    return Game::runtimeConfiguration()->updateMethod == Game::RuntimeConfiguration::UpdateMethod::Http;
}

bool IsDllFile(const std::string& path) { return path.ends_with(".dll"); }

void QuitGame() { engine::Application::Quit(); }

std::string PathOf(const std::string& name) { return base::JoinPath(Game::assetConfiguration().searchPath, name); }

/// Absent when the file is.
std::optional<Packages> ReadDatabase(const std::string& path) {
    if (!base::FileExists(path)) return std::nullopt;
    return Packages::Parser.ParseFrom(base::ReadFile(path));
}

/// A damaged record says no more than none.
std::optional<Packages> ReadRecord(const std::string& path) {
    try {
        return ReadDatabase(path);
    } catch (const base::Exception& error) {
        ZORVDebug::LogWarning(Format("[Updator] Ignoring {0}: {1}", path, error.what()));
        return std::nullopt;
    }
}

std::shared_ptr<HttpDownloader> NewDownloader() {
    const auto configuration = Game::runtimeConfiguration();
    std::vector<std::string> mirrors = configuration->debugable ? configuration->urls : Game::Mirrors();
    return std::make_shared<HttpDownloader>(HttpConfig{mirrors, Game::assetConfiguration().searchPath});
}

}  // namespace

void Updator::CheckUpdate() {
    // The launcher would fetch no database, and so never answer.
    if (!IsUpdatedByHttp()) return NotifyComplete();
    StayAlive();
    EventCenter::Observe(DownloadEventDefinition::OnDownloadDB, Bind<&Updator::SelectAssets>(this));
    Game::DownloadDB();
}

void Updator::SelectAssets() {
    EventCenter::Ignore(DownloadEventDefinition::OnDownloadDB, Bind<&Updator::SelectAssets>(this));
    _stayAlive.Stop();
    OnSelectAssets(!zipDownloadStarted);
}

void Updator::OnSelectAssets(bool showDialog) {
    if (downloader) downloader->Stop();
    totalCount = downloadedCount = 0;
    totalBytes = 0;
    _folders.clear();
    localVersionFile = DownloadUtility::GetLocalPackagesFile();
    localDB = ReadRecord(localVersionFile);
    try {
        remoteDB = ReadDatabase(DownloadUtility::GetRemotePackagesFile());
        if (!remoteDB) RD::Log("missing remote version info");
        if (remoteDB && IsUpdatedByHttp()) CheckAssetSelect();
    } catch (const base::Exception& error) {
        downloader.reset();
        return Fail(error.what(), &Updator::CheckUpdate);
    }
    if (totalCount == 0) return NotifyComplete();
    showDialog ? AskToDownload() : StartUpdate();
}

void Updator::CheckAssetSelect() {
    downloader = NewDownloader();
    downloader->onGetFile = Bind<&Updator::OnGetFile>(this);
    downloader->onError = Bind<&Updator::OnGetFileError>(this);

    std::vector<Framework::Vcs::AssetFullInfo> changed;
    for (const auto& [name, package] : remoteDB->Pkgs) {
        DownloadUtility::GetObsoletePackageAssets(localDB ? &*localDB : nullptr, &*remoteDB, name, changed);
    }
    for (const auto& file : changed) {
        if (HotUpdateWhiteList::ShouldSkipFile(file.Asset->Md5, file.Name)) {
            ZORVDebug::Log("[Updator] 跳过文件: " + file.Name);
            continue;
        }
        Queue(file.Name, *file.Asset);
        havaDll = havaDll || IsDllFile(file.Name);
    }
    if (totalCount == 0) CheckAsset();
}

bool Updator::CheckAsset() {
    const int queued = totalCount;
    for (const auto& [packageName, package] : remoteDB->Pkgs) {
        for (const auto& [name, asset] : package.Assets) {
            if (name.empty() || (base::IsInsideFolder(name) && base::FileExists(PathOf(name)))) continue;
            if (HotUpdateWhiteList::ShouldSkipFile(asset.Md5, name)) {
                ZORVDebug::Log("[Updator] CheckAsset 跳过文件: " + name);
            } else {
                Queue(name, asset);
            }
        }
    }
    return totalCount == queued;
}

void Updator::Queue(const std::string& name, const Asset& asset) {
    // The update could never be whole, so it does not begin.
    if (!base::IsInsideFolder(name)) throw base::FormatError(name + ":The name lies outside the download folder");
    downloader->AddToDownloadQueue(name, std::to_string(asset.VersionCode), asset.Md5, asset.Size);
    _folders.insert(base::FolderOf(PathOf(name)));
    ++totalCount;
    totalBytes += asset.Size;
}

void Updator::AskToDownload() {
    const auto description = DownloadUtility::FormatUnescape(DownloadLanguage::GetLanguageDes("UpdateDesc"),
                                                             DownloadUtility::ToMb(totalBytes));
    RequestDialog(description.value_or(""), DownloadLanguage::GetLanguageDes("Confirm"), Action(&Updator::StartUpdate),
                  &QuitGame);
}

void Updator::StartUpdate() { Invocation::InvokeNextFrame(Action(&Updator::UpdateProcess)); }

void Updator::UpdateProcess() {
    if (!downloader) return ZORVDebug::LogError("[Updator] No files have been selected: call CheckUpdate first");
    if (!localDB) localDB.emplace();
    StartDownloader();
    RD::Log(totalCount);
}

void Updator::StartDownloader() {
    if (!downloader) return;
    try {
        for (const std::string& folder : _folders) base::CreateFolder(folder);
    } catch (const base::IoError& error) {
        return OnGetFileError(error.what());
    }
    if (downloader->remain() > 0) StayAlive();
    downloader->Start();
}

void Updator::OnGetFile() {
    if (++downloadedCount == totalCount) _stayAlive.Stop();
    const std::string name = downloader->lastDownloadedFile();
    if (!Record(name)) return LogManager::LogFormat("get {0} info failed", name);
    SaveAndReport();
}

bool Updator::Record(const std::string& name) {
    std::vector<std::pair<std::string, Asset>> listings;
    for (const auto& [packageName, package] : remoteDB->Pkgs) {
        if (package.Assets.contains(name)) listings.emplace_back(packageName, package.Assets.at(name));
    }
    if (listings.empty()) return false;

    // Where packages disagree about the file, only the file itself can tell whose it is.
    const auto differs = [&](const auto& listing) { return listing.second.Md5 != listings[0].second.Md5; };
    const std::string md5 =
        std::ranges::any_of(listings, differs) ? DownloadUtility::GetFileMd5Hash(PathOf(name)) : listings[0].second.Md5;
    if (!localDB) localDB.emplace();
    for (const auto& [packageName, asset] : listings) {
        if (asset.Md5 == md5 || asset.Md5.empty()) localDB->Pkgs[packageName].Assets[name] = asset;
    }
    return true;
}

void Updator::SaveAndReport() {
    try {
        DownloadUtility::WriteLocalPackagesFile(*localDB);
    } catch (const base::IoError& error) {
        if (downloadedCount == totalCount) return Fail(error.what(), &Updator::SaveAndReport);
        // The next file's save makes up for it.
        LogManager::Log(error.what());
    }
    EventCenter::Dispatch(DownloadEventDefinition::UpdatorProgress, IntArray{downloadedCount, totalCount});
}

void Updator::OnGetFileError(const std::string& err) {
    _stayAlive.Stop();
    Fail(err, &Updator::StartDownloader);
}

void Updator::NotifyComplete() {
    if (downloader) downloader->Stop();
    EventCenter::Dispatch(DownloadEventDefinition::UpdatorProgress, IntArray{totalCount, totalCount, 0});
}

void Updator::Fail(const std::string& err, void (Updator::*retry)()) {
    LogManager::Log("OnGetFileError:" + err);
    engine::Console::Error("OnGetFileError " + err);
    RequestRetryDialog("UpdateFailed", Action(retry));
}

Callback<void()> Updator::Action(void (Updator::*step)()) {
    return Bind(this, [this, step, owner = Pin()] { (this->*step)(); });
}

void Updator::StayAlive() {
    if (!_stayAlive.IsRunning()) _stayAlive = engine::StartDetached(Idle());
}

Task<> Updator::Idle() { co_await std::suspend_always(); }

}  // namespace lumbra
