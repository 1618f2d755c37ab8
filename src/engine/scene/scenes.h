#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "engine/async/future.h"
#include "engine/scene/scene_object.h"

namespace engine {

/// A set of object trees that are loaded and unloaded together. The engine owns it; once unloaded it counts as
/// destroyed.
class Scene final : public base::Object {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}

    [[nodiscard]] bool IsKeptByHandles() const override { return false; }
    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] std::vector<Handle<SceneObject>> Roots() const { return {_roots.begin(), _roots.end()}; }

private:
    friend class SceneObject;
    friend class World;

    std::string _name;
    std::vector<SceneObject*> _roots;
};

/// A single load unloads every other scene, an additive one none.
enum class LoadMode { Single, Additive };

/// A scene that has been found but not yet read.
struct SceneSource {
    std::string name;
    /// Makes the scene's roots, dormant. It may throw.
    base::Callback<std::vector<Handle<SceneObject>>()> read;
};

/// Answers with the scene of that name or path, if it has one.
using SceneProvider = base::Callback<std::optional<SceneSource>(const std::string&)>;

/// The loaded scenes, and searches through them. Main thread only.
namespace Scenes {

/// Loads a built-in scene ("scenes/NAME.yaml" in the built-in folder) or a provider's, at the beginning of the next
/// frame. Throws ArgumentError for an unknown scene. One that cannot be read changes nothing and is reported to the
/// console.
void Load(const std::string& name, LoadMode mode = LoadMode::Single);
/// The same, but every failure is the future's.
Future<Handle<Scene>> LoadAsync(const std::string& name, LoadMode mode = LoadMode::Single);

/// Providers are asked in the order of their adding. That of the built-in scenes comes first.
void AddProvider(SceneProvider provider);

/// Raised after a scene's creation and enable steps and before its start steps.
base::Event<const Scene&, LoadMode>& Loaded();
/// Raised after a scene's objects have been destroyed.
base::Event<const Scene&>& Unloaded();

/// Where new objects go. Before the first load it is a scene without a name.
[[nodiscard]] Handle<Scene> Active();
/// False for an absent scene.
bool SetActive(const Handle<Scene>& scene);
/// The loaded scene of that name.
[[nodiscard]] Handle<Scene> Find(std::string_view name);

/// Makes a root and all below it outlast every load. A child stays with its parent, and the console says so.
void KeepAcrossLoads(SceneObject& root);
/// The objects kept across loads with all their descendants, inactive ones too, parents first.
[[nodiscard]] std::vector<Handle<SceneObject>> PersistentObjects();

/// The roots of all loaded scenes, the persistent ones first.
[[nodiscard]] std::vector<Handle<SceneObject>> Roots();

/// The first active object with that name. "A/B" is a B below any A, and "/A" is a root.
[[nodiscard]] Handle<SceneObject> FindObject(std::string_view path);
/// The active objects with that tag.
[[nodiscard]] std::vector<Handle<SceneObject>> FindObjectsWithTag(std::string_view tag);
[[nodiscard]] Handle<SceneObject> FindObjectWithTag(std::string_view tag);

/// Enabled or not.
template <class T>
[[nodiscard]] std::vector<Handle<T>> FindComponents(Inactive inactive = Inactive::Skip) {
    std::vector<Handle<T>> found;
    for (const auto& root : Roots()) {
        if (inactive == Inactive::Skip && !root->IsActive()) continue;
        for (auto& component : root->FindComponentsBelow<T>(inactive)) found.push_back(std::move(component));
    }
    return found;
}

template <class T>
[[nodiscard]] Handle<T> FindComponent(Inactive inactive = Inactive::Skip) {
    for (const auto& root : Roots()) {
        if (inactive == Inactive::Skip && !root->IsActive()) continue;
        if (auto component = root->FindComponentBelow<T>(inactive)) return component;
    }
    return {};
}

/// Grows whenever an object of a scene moves, changes its place in a tree, or is switched on or off.
[[nodiscard]] uint64_t Revision();

}  // namespace Scenes
}  // namespace engine
