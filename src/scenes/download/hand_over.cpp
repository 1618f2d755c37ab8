#include "scenes/download/hand_over.h"

#include <array>

#include "assets/loading/asset_bundle_loader.h"
#include "assets/loading/asset_wapper_loader.h"
#include "assets/loading/bundle_manifest.h"
#include "assets/loading/damaged_bundles.h"
#include "base/exception.h"
#include "base/scope_guard.h"
#include "engine/application.h"
#include "engine/platform/preferences.h"
#include "engine/scene/scenes.h"
#include "framework/log/zorv_debug.h"
#include "launcher/dialog_request.h"
#include "launcher/game.h"
#include "launcher/modules/aot_generic_references.h"
#include "launcher/modules/module_file.h"
#include "launcher/scenes/dont_destroy.h"
#include "launcher/scenes/scene_manager.h"
#include "launcher/texts/download_language.h"
#include "patch/high_speed_background_downloader.h"
#include "patch/install/patch_folder.h"
#include "patch/install/pending_files.h"
#include "patch/transfer/download_service.h"
#include "scenes/download/progress_panel.h"
#include "scenes/milestones.h"

namespace lumbra {
namespace {

void ReportFirstSuccess() {
    if (engine::Preferences::GetInt(HandOver::firstDownloadFinish, 1) == 0 || !UsesAggregator()) return;
    engine::Preferences::SetInt(HandOver::firstDownloadFinish, 0);
    ReportMilestone("loading_success");
}

// Code that has been loaded cannot be replaced, so either answer ends the process.
void RestartApp() {
    RequestDialog(DownloadLanguage::GetLanguageDes("VersionCheck"), DownloadLanguage::GetLanguageDes("Confirm"),
                  engine::Application::Quit, engine::Application::Quit);
}

// The local manifest lists the module as installed, so without this no update would look at it again.
void Distrust(const std::string& module) try {
    const PatchDownloader::PatchFolder folder = PatchDownloader::HighSpeedBackgroundDownloader::Instance()->Folder();
    std::array<PatchDownloader::ResourceInfo, 2> files;
    files[0].name = ModuleFile::StoredName(module);
    files[1].name = files[0].name + ModuleFile::kSignatureSuffix;
    if (folder.HasFile(files[0].name)) PatchDownloader::PendingFiles(folder.OutputDir()).Add(files);
} catch (const base::IoError& error) {
    ZORVDebug::LogException(error);
}

/// The header of the local manifest, which an installation or a downgrade writes last; 0 without one.
int InstalledPatchVersion() {
    const PatchDownloader::PatchFolder folder = PatchDownloader::HighSpeedBackgroundDownloader::Instance()->Folder();
    return std::max(0,
                    PatchDownloader::DownloadService::GetManifestPatchVersion(folder.GetVersionStatusManifestPath()));
}

}  // namespace

void HandOver::HotfixDllInit() {
    _hotDllDic.clear();
    const auto add = [this](const auto& names) {
        for (const std::string_view name : names) {
            if (!_hotDllDic.emplace(ModuleFile::StoredName(name), name).second) {
                throw base::ArgumentError(Format("The module {0} is listed twice.", name));
            }
        }
    };
    add(HybridDllLoader::HotAssemblyFiles);
    add(AOTGenericReferences::PatchedAOTAssemblyList);
}

void HandOver::GotoLogin(bool filesHaveChanged, std::optional<int> updatedTo) {
    if (_isLoading || _hasOpenedReady) return;
    ZORVDebug::Log("[GotoLogin] 🎯 Starting scene transition logic");
    ReportFirstSuccess();
    const int damaged = DamagedBundles::Count();
    InitializeAssetWapperLoader();
    // The bundles' index is refused: nothing of the game would load, and a retry fetches it again.
    if (DamagedBundles::Count() > damaged) return onFailed();
    if (Game::HotfixDllInit() && filesHaveChanged && !_hotDllDic.empty()) return RestartApp();

    DestoryReadyObj();
    ZORVDebug::Log(Format("[GotoLogin] 🔍 Scene transition logic: HotfixDllInit = {0}", Game::HotfixDllInit()));
    if (Game::HotfixDllInit()) {
        ZORVDebug::Log("[GotoLogin] ➡️ Transitioning to Ready scene (DLL already loaded)");
        return OpenReady();
    }
    ZORVDebug::Log("[GotoLogin] ➡️ Preparing DLLs inside Download scene");
    // The header alone is not enough after an update: a mirror that lists only older entries would lower it.
    _patchVersion = updatedTo ? *updatedTo : InstalledPatchVersion();
    _panel.SetVisible(true);
    ShowCheck("");
    _host.StartRoutine(LoadDllAndOpenReadyCoroutine());
}

bool HandOver::DistrustBundle(const std::string& path) try {
    return PatchDownloader::HighSpeedBackgroundDownloader::Instance()->Folder().MarkFilePending(path);
} catch (const base::IoError& error) {
    ZORVDebug::LogException(error);
    return false;
}

void HandOver::InitializeAssetWapperLoader() {
    // Errors are left for the first load to report: the Editor environment may have no manifest at all.
    const auto manifest = std::make_shared<BundleManifest>();
    manifest->Load("bundles/bundles", "bundles");
    const auto loader = std::make_shared<AssetBundleLoader>();
    loader->UseManifest(manifest, Game::instance);
    AssetWapperLoader::Initialize(manifest, loader, Game::instance);
    ZORVDebug::Log("[AssetsController] AssetWapperLoader initialized with AssetBundleLoader (Runtime mode)");
}

void HandOver::DestoryReadyObj() {
    for (const auto& object : engine::Scenes::PersistentObjects()) {
        if (object->GetHideFlags() != engine::HideFlags::None) continue;
        if (!object->FindComponent<DontDestroy>() || object->Name() == "DontDestroy") continue;
        ZORVDebug::Log("Found object with DontDestroyOnLoad: " + object->Name());
        engine::Destroy(object);
    }
}

Task<> HandOver::LoadDllAndOpenReadyCoroutine() {
    {
        _isLoading = true;
        const base::ScopeGuard done([this] { _isLoading = false; });
        co_await HybridDllLoader::LoadAllCoroutine(Bind<&HandOver::OnLoadProgress>(this), _patchVersion);
    }
    if (Game::HotfixDllInit()) {
        ZORVDebug::Log("[GotoLogin] ✅ DLL preparation finished inside Download scene");
        OpenReady();
    } else {
        Distrust(_lastModule);  // The loader stops at the one that fails.
        onFailed();
    }
}

void HandOver::OnLoadProgress(const DllLoadProgress& progress) {
    _lastModule = progress.FileName;
    const float fraction = progress.TotalCount > 0 ? FractionOf(progress.CurrentIndex, progress.TotalCount) : 1;
    ShowCheck(Format("{0:F1}%", fraction * 100));
}

void HandOver::ShowCheck(std::string percentage) const {
    if (!_panel.Exists()) return;
    _panel.SetLabel(DownloadLanguage::GetLanguageDes("AssetsCheck"));
    _panel.SetPercent(std::move(percentage));
    _panel.SetSize("");
}

void HandOver::OpenReady() {
    _panel.SetVisible(false);
    _hasOpenedReady = true;
    _isReadyLoaded = false;
    engine::Scenes::Loaded() += Bind<&HandOver::OnSceneLoaded>(this);
    SceneManager::OpenReady(Bind(this, [this] { OnReadyLoaded(); }));
}

// The game may have moved on to another scene by the time that the callback comes.
void HandOver::OnSceneLoaded(const engine::Scene& scene, engine::LoadMode /*mode*/) {
    if (scene.Name() == "Ready") _isReadyLoaded = true;
}

// Unless the scene was loaded beside this one, this object has gone with the old scene. "Ready" comes from the bundles,
// which a player who never had an update may not have.
void HandOver::OnReadyLoaded() {
    engine::Scenes::Loaded() -= Bind<&HandOver::OnSceneLoaded>(this);
    if (_isReadyLoaded) return onOpened();
    ZORVDebug::LogError("[GotoLogin] ❌ The scene Ready could not be opened");
    _hasOpenedReady = false;
    onFailed();
}

}  // namespace lumbra
