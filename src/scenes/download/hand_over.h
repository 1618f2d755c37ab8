#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/scenes.h"
#include "launcher/modules/hybrid_dll_loader.h"

namespace lumbra {

class ProgressPanel;

/// Gives the process to the downloaded game: loads its modules, unless they are loaded, and opens "Ready".
/// Main thread only.
class HandOver : public base::Object {
public:
    /// A preference that is absent until the first hand-over has been reported, and 0 from then on.
    static constexpr const char* firstDownloadFinish = "firstDownloadFinish";

    /// "Ready" has opened, and this object outlasts it.
    Callback<void()> onOpened;
    /// A module or the bundles' index could not be loaded, which the next update fetches again, or "Ready" could not be
    /// opened. Either way the hand-over can be asked for again.
    Callback<void()> onFailed;

    /// The modules are loaded in a routine of `host`.
    HandOver(engine::Component& host, const ProgressPanel& panel) : _host(host), _panel(panel) {}

    /// Lists the game's modules. Throws ArgumentError for one that is named twice.
    void HotfixDllInit();
    /// Does nothing while the modules are loading, or once "Ready" has been asked for. `updatedTo` is the patch
    /// version that this start's update has brought the installed files to; without an update they are at the version
    /// of the local manifest. Downloaded modules must be signed for that version.
    void GotoLogin(bool filesHaveChanged, std::optional<int> updatedTo = std::nullopt);

    /// Marks an installed bundle that the loaders refuse pending, so that the next update fetches it again. False for
    /// a file that no update installed.
    static bool DistrustBundle(const std::string& path);
    /// Rebuilds the asset facade, so that it finds what has just been installed.
    static void InitializeAssetWapperLoader();
    /// Destroys the persistent objects that an earlier run of the game has marked with `DontDestroy`.
    static void DestoryReadyObj();

private:
    Task<> LoadDllAndOpenReadyCoroutine();
    void ShowCheck(std::string percentage) const;
    void OnLoadProgress(const DllLoadProgress& progress);
    void OpenReady();
    void OnSceneLoaded(const engine::Scene& scene, engine::LoadMode mode);
    void OnReadyLoaded();

    engine::Component& _host;
    const ProgressPanel& _panel;
    /// The modules' names by the names of their files.
    std::map<std::string, std::string> _hotDllDic;
    std::string _lastModule;
    int _patchVersion = 0;
    bool _isLoading = false;
    bool _hasOpenedReady = false;
    bool _isReadyLoaded = false;
};

}  // namespace lumbra
