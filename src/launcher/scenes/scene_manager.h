#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/vocabulary.h"

namespace lumbra {

/// Switches scenes, and shortly afterwards frees the assets that nothing uses any more. Main thread only.
///
/// A callback runs when a scene from the bundles has loaded or failed to, and never for a built-in scene.
class SceneManager {
public:
    /// The scene of the last `OpenAsyncFromBundle`, until it is unloaded.
    static inline std::optional<std::string> lastMap;

    /// Throws ArgumentError for a built-in scene that the build lacks.
    static void Open(const std::string& scene, Callback<void()> callback, bool loadAssetBundle);

    static void OpenRaRizuVadazi() { Open("RaRizuVadazi", nullptr, false); }
    static void OpenLauncher() { Open("Download", nullptr, false); }
    static void OpenUI(Callback<void()> callback = nullptr) { Open("UI", std::move(callback), true); }
    static void OpenReady(Callback<void()> callback = nullptr) { Open("Ready", std::move(callback), true); }

    /// Opens the bundles' scene that has the id for its name.
    static void OpenAsyncFromBundle(uint32_t id, Callback<void()> callback = nullptr);
    static void UnloadLastMap();

    /// Despite its name, this loads a built-in scene. The callback runs only after a success.
    static Task<> OpenAsyncFromBundleCoroutine(std::string map, Callback<void()> callback);
};

}  // namespace lumbra
