#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/component_steps.h"
#include "engine/scene/scenes.h"
#include "engine/scene/transform.h"

namespace engine {

/// The owner of all scenes, scene objects and components, and their link to the frame loop. It is for the engine's
/// own use; everybody else goes through `Scenes`. Main thread only.
class World {
public:
    static World& Get();

    /// Joins the frame loop.
    void Start();
    /// Destroys every scene and template, with their last steps, and leaves the loop.
    void Stop();

    ComponentSteps& Steps() { return _steps; }
    [[nodiscard]] uint64_t Revision() const { return _revision; }
    void NoteChange() { ++_revision; }

    void Own(std::shared_ptr<SceneObject> object);
    void Disown(const SceneObject& object);
    /// Keeps a destroyed object's memory to the end of the frame, since a step further up the stack may be using it.
    void Bury(std::shared_ptr<const base::Object> object) { _buried.push_back(std::move(object)); }
    void DestroyLater(Handle<Object> object, float delay);

    /// Puts a dormant tree below `parent` or, without one, into the active scene, and runs its first steps.
    void Place(SceneObject& root, const Handle<Transform>& parent, Keep keep);
    void KeepAcrossLoads(SceneObject& root) { root.Link(nullptr, &_persistent); }

    [[nodiscard]] const std::vector<std::shared_ptr<Scene>>& LoadedScenes() const { return _scenes; }
    [[nodiscard]] const Scene& PersistentScene() const { return _persistent; }
    [[nodiscard]] Scene& ActiveScene();
    void SetActiveScene(const Handle<Scene>& scene) { _active = scene; }

    /// Reads the scene, unloads the others if the mode says so, and wakes it. A scene that cannot be read changes
    /// nothing.
    Handle<Scene> Open(const SceneSource& source, LoadMode mode);
    /// Runs `load` in the scene phase of the next frame.
    void QueueLoad(base::Callback<void()> load);

    std::vector<SceneProvider> providers;
    base::Event<const Scene&, LoadMode> sceneLoaded;
    base::Event<const Scene&> sceneUnloaded;

private:
    struct Doomed {
        Handle<Object> object;
        double due;
    };

    struct QueuedLoad {
        base::Callback<void()> load;
        int64_t frame;
    };

    World() = default;

    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void NotifyQuit();

    void RunQueuedLoads();
    void Unload(const std::shared_ptr<Scene>& scene);
    void FinishFrame();
    void FreeBuried();

    ComponentSteps _steps;
    std::unordered_map<const SceneObject*, std::shared_ptr<SceneObject>> _objects;
    std::vector<std::shared_ptr<const base::Object>> _buried;
    std::vector<Doomed> _doomed;
    std::vector<std::shared_ptr<Scene>> _scenes;
    Scene _persistent{"Persistent"};
    Handle<Scene> _active;
    std::vector<QueuedLoad> _loads;
    /// Stands for the world in its subscriptions, which end with it.
    std::unique_ptr<base::Object> _run;
    uint64_t _revision = 0;
};

}  // namespace engine
