/*
 * Loads built-in scenes through the engine and the others through the bundle loader. Most paths
 * end in a common step that runs the callback and schedules the release of unused assets. The name
 * of the last map opened by id is kept, so that it can be unloaded without naming it again.
 */
#include "launcher/scenes/scene_manager.h"

#include "assets/loading/asset_wapper_loader.h"
#include "engine/assets/asset_slot.h"
#include "engine/loop/console.h"
#include "engine/scene/scenes.h"
#include "framework/log/zorv_debug.h"
#include "framework/timing/invocation.h"

namespace lumbra {
namespace {

void Cleanup() { engine::ReleaseUnusedAssets(); }

// The release waits for the next frame, so assets that the callback has taken into use by then are
// not freed.
void FinishSwitch(const Callback<void()>& callback = nullptr) {
    Exec::Ex(callback);
    Invocation::InvokeNextFrame(&Cleanup);
}

}  // namespace

void SceneManager::Open(const std::string& scene, Callback<void()> callback, bool loadAssetBundle) {
    ZORVDebug::Log(Format("[SceneManager] 场景 {0} 开始加载 (loadAssetBundle={1})", scene, loadAssetBundle));
    if (!loadAssetBundle) {
        engine::Scenes::Load(scene);
        FinishSwitch();
        return;
    }
    ZORVDebug::Log("[SceneManager] 发布版本通过 AssetBundle 加载场景: " + scene);
    // The lambda owns its copies of the name and the callback, because the load may end after the
    // caller's are gone.
    AssetWapperLoader::LoadScene(scene, [scene, callback = std::move(callback)](const std::optional<Error>& error) {
        if (error) {
            ZORVDebug::LogError(Format("[SceneManager] 场景加载失败: {0}, 错误: {1}", scene, *error));
        } else {
            ZORVDebug::Log("[SceneManager] 场景加载成功: " + scene);
        }
        FinishSwitch(callback);
    });
}

void SceneManager::OpenAsyncFromBundle(uint32_t id, Callback<void()> callback) {
    const std::string map = std::to_string(id);
    // Noted before the load has ended, so a map that failed to load is also remembered.
    lastMap = map;
    AssetWapperLoader::LoadScene(
        map, [callback = std::move(callback)](const std::optional<Error>&) { FinishSwitch(callback); });
}

void SceneManager::UnloadLastMap() {
    const std::string map = lastMap.value_or("");
    ZORVDebug::LogWarning("[SceneManager] UnloadLastMap: " + map);
    if (map.empty()) return;
    AssetWapperLoader::UnLoadScene(map, true);
    // Forgetting the name makes a second call return early.
    lastMap.reset();
}

Task<> SceneManager::OpenAsyncFromBundleCoroutine(std::string map, Callback<void()> callback) {
    bool loaded = true;
    try {
        co_await engine::Scenes::LoadAsync(map);
    } catch (const std::exception& error) {
        engine::Console::Error(error.what());
        // The exception ends here, so the task completes normally after a failure too. The flag
        // then withholds both the callback and the release of assets.
        loaded = false;
    }
    ZORVDebug::Log("[SceneManager] 场景 " + map + " 加载结束");
    if (loaded) {
        FinishSwitch(callback);
    } else {
        ZORVDebug::LogError("[SceneManager] 场景 " + map + " 加载失败");
    }
}

}  // namespace lumbra
