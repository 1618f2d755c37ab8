#include "launcher/modules/ra_rizu_vadazi.h"

#include "base/time/date_time.h"
#include "framework/log/zorv_debug.h"
#include "launcher/game.h"
#include "launcher/modules/hybrid_dll_loader.h"
#include "launcher/scenes/scene_manager.h"

namespace lumbra {
namespace {

Task<> LoadModulesAndOpenReady() {
    co_await HybridDllLoader::LoadAllCoroutine();
    if (!Game::HotfixDllInit()) {
        ZORVDebug::LogError("[RaRizuVadazi] ❌ DLL loading failed");
        co_return;
    }
    ZORVDebug::Log("[RaRizuVadazi] ✅ DLL loading completed successfully");
    ZORVDebug::Log("[RaRizuVadazi] ➡️ Transitioning to Ready scene - This may take ~10 seconds for AssetBundle loading");
    const auto start = base::DateTime::Now();
    ZORVDebug::Log(Format("[RaRizuVadazi] change scene start : {0:HH:mm:ss.fff}", start));
    SceneManager::OpenReady([start] {
        ZORVDebug::Log(Format("[RaRizuVadazi] change scene finished, duration: {0:F2} seconds",
                              base::TotalSeconds(base::DateTime::Now() - start)));
    });
}

}  // namespace

void RaRizuVadazi::OnStart() {
    ZORVDebug::Log("[RaRizuVadazi] 🔥 RaRizuVadazi scene started - Beginning DLL loading process");
    ZORVDebug::Log("[RaRizuVadazi] 📋 Hot Assembly Files to load: " +
                   base::Join(HybridDllLoader::HotAssemblyFiles, ", "));
    StartRoutine(LoadModulesAndOpenReady());
}

}  // namespace lumbra
