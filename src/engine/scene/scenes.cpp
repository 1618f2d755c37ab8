/*
 * Finds, loads and searches scenes on behalf of callers, while the state itself stays in World. A
 * load looks up its source at once but is only queued, and World opens it in a later frame. Object
 * searches walk the transforms of active objects, beginning with the persistent roots, and filter
 * them by path or tag.
 */
#include "engine/scene/scenes.h"

#include "base/exception.h"
#include "engine/async/future.h"
#include "engine/loop/console.h"
#include "engine/scene/world.h"

namespace engine::Scenes {
namespace {

SceneSource Locate(const std::string& name) {
    // The first provider with an answer wins, so a later one cannot replace a scene that an
    // earlier one knows.
    for (const SceneProvider& provider : World::Get().providers) {
        if (auto source = provider(name)) return *std::move(source);
    }
    throw base::ArgumentError("There is no scene '" + name + "', neither built in nor in an open bundle.");
}

template <class Matches>
std::vector<Handle<SceneObject>> ActiveObjectsWhere(Matches matches) {
    std::vector<Handle<SceneObject>> found;
    // An object has one transform, so going through the transforms meets each object once.
    // Inactive ones are skipped by default.
    for (const auto& transform : FindComponents<Transform>()) {
        if (matches(transform->Owner())) found.emplace_back(&transform->Owner());
    }
    return found;
}

Handle<SceneObject> FirstOf(const std::vector<Handle<SceneObject>>& objects) {
    return objects.empty() ? nullptr : objects.front();
}

// Compares from the last name upwards. For "A/B" the object must be called B, then its parent is
// tested with "A", which has no slash and so may sit at any depth. For "/A" the slash is at 0, so
// the object must have no parent. A name that itself contains a slash cannot match.
bool PathEndsAt(std::string_view path, const SceneObject& object) {
    const size_t slash = path.rfind('/');
    if (slash == path.npos) return path == object.Name();
    if (path.substr(slash + 1) != object.Name()) return false;
    const Handle<Transform> parent = object.GetTransform().Parent();
    return slash == 0 ? !parent : parent && PathEndsAt(path.substr(0, slash), parent->Owner());
}

}  // namespace

void Load(const std::string& name, LoadMode mode) {
    // Locate runs while the capture is built, so an unknown name throws to the caller before
    // anything is queued.
    World::Get().QueueLoad([source = Locate(name), mode] { World::Get().Open(source, mode); });
}

Future<Handle<Scene>> LoadAsync(const std::string& name, LoadMode mode) {
    const Completion<Handle<Scene>> completion;
    // This outer block catches an unknown name, which Locate reports during the call. The inner
    // one is needed because the queued function runs in a later frame, when this block has long
    // been left.
    try {
        World::Get().QueueLoad([source = Locate(name), mode, completion] {
            try {
                completion.SetResult(World::Get().Open(source, mode));
            } catch (...) {
                completion.SetError(std::current_exception());
            }
        });
    } catch (...) {
        completion.SetError(std::current_exception());
    }
    return completion.GetFuture();
}

void AddProvider(SceneProvider provider) { World::Get().providers.push_back(std::move(provider)); }

base::Event<const Scene&, LoadMode>& Loaded() { return World::Get().sceneLoaded; }

base::Event<const Scene&>& Unloaded() { return World::Get().sceneUnloaded; }

Handle<Scene> Active() { return &World::Get().ActiveScene(); }

bool SetActive(const Handle<Scene>& scene) {
    // An absent handle leaves the active scene as it was.
    if (scene) World::Get().SetActiveScene(scene);
    return static_cast<bool>(scene);
}

Handle<Scene> Find(std::string_view name) {
    // The persistent scene is not in this list. If two scenes share a name, the one earlier in the
    // list is found.
    for (const auto& scene : World::Get().LoadedScenes()) {
        if (scene->Name() == name) return scene;
    }
    return {};
}

void KeepAcrossLoads(SceneObject& root) {
    // This comes before the root test, so a child of an object that is already kept is accepted
    // without a warning.
    if (root.GetScene().Get() == &World::Get().PersistentScene()) return;
    if (root.IsDormant() || root.GetTransform().Parent()) {
        Console::Warning("'" + root.Name() + "' cannot be kept across loads, because it is not a root of a scene.");
    } else {
        World::Get().KeepAcrossLoads(root);
    }
}

std::vector<Handle<SceneObject>> PersistentObjects() {
    std::vector<Handle<SceneObject>> objects;
    for (const auto& root : World::Get().PersistentScene().Roots()) {
        for (const auto& below : root->FindComponentsBelow<Transform>(Inactive::Include))
            objects.emplace_back(&below->Owner());
    }
    return objects;
}

std::vector<Handle<SceneObject>> Roots() {
    std::vector<Handle<SceneObject>> roots = World::Get().PersistentScene().Roots();
    for (const auto& scene : World::Get().LoadedScenes()) {
        for (auto& root : scene->Roots()) roots.push_back(std::move(root));
    }
    return roots;
}

Handle<SceneObject> FindObject(std::string_view path) {
    return FirstOf(ActiveObjectsWhere([path](const SceneObject& object) { return PathEndsAt(path, object); }));
}

std::vector<Handle<SceneObject>> FindObjectsWithTag(std::string_view tag) {
    // An empty tag finds nothing, rather than every object whose tag is empty.
    return ActiveObjectsWhere([tag](const SceneObject& object) { return !tag.empty() && object.Tag() == tag; });
}

Handle<SceneObject> FindObjectWithTag(std::string_view tag) { return FirstOf(FindObjectsWithTag(tag)); }

uint64_t Revision() { return World::Get().Revision(); }

}  // namespace engine::Scenes
