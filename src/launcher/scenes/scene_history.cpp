/*
 * Tracks the current and the previous scene, and keeps values under keys that begin with a scene's
 * name. Values are stored under the current scene but looked up under the previous one, so they
 * become readable once the next load is noted, and are gone once the unloading of their scene is.
 */
#include "launcher/scenes/scene_history.h"

#include <utility>

#include "framework/log/zorv_debug.h"

namespace lumbra {
namespace {

std::string FullKey(const std::optional<std::string>& scene, const std::string& key) {
    // Scene "Ready" and key "x" give "Ready_x". An empty key gives "Ready_", the prefix by which
    // `NoteUnloaded` finds a scene's values.
    return scene.value_or("") + "_" + key;
}

}  // namespace

void SceneHistory::NoteLoaded(const std::string& scene) {
    _previousSceneName = std::exchange(_currentSceneName, scene);
    ZORVDebug::Log("[Game] Scene loaded: " + scene);
}

void SceneHistory::NoteUnloaded(const std::string& scene) {
    ZORVDebug::Log("[Game] Scene unloaded: " + scene);
    const std::string prefix = FullKey(scene, "");
    std::erase_if(_sceneTransitionData, [&](const auto& entry) { return entry.first.starts_with(prefix); });
}

void SceneHistory::Store(const std::string& key, Value value) {
    const std::string fullKey = FullKey(_currentSceneName, key);
    _sceneTransitionData[fullKey] = std::move(value);
    ZORVDebug::Log("[Game] Stored transition data: " + fullKey);
}

const Value* SceneHistory::Find(const std::string& key, bool (*fits)(const Value&)) const {
    const auto found = _sceneTransitionData.find(FullKey(_previousSceneName, key));
    // A value of another type counts as missing, so `Retrieve` gives its default.
    if (found == _sceneTransitionData.end() || !fits(found->second)) return nullptr;
    ZORVDebug::Log("[Game] Retrieved transition data: " + found->first);
    return &found->second;
}

}  // namespace lumbra
