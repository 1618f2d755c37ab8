#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/async/routine.h"
#include "engine/scene/scene_object.h"

namespace engine {

class CancelSource;
class CancelToken;

/// A piece of behaviour or state on a scene object, which owns it. Main thread only.
///
/// Its steps, in order: OnCreate once, when the object is first active; OnEnable; OnStart once, at the beginning of the
/// next frame; then each frame OnPhysicsStep (as often as physics steps are due), OnUpdate and OnLateUpdate; OnDisable;
/// OnDestroy, if it was ever created. When many wake together, all are created before any is enabled. An error in a
/// step goes to the console and ends only that step.
class Component : public Object {
public:
    Component();
    ~Component() override;
    static void Reflect(base::TypeBuilder<Component>& type);

    [[nodiscard]] bool IsKeptByHandles() const final { return false; }

    /// A component goes by the name and the tag of its object.
    [[nodiscard]] const std::string& Name() const final;
    void SetName(std::string name) final;
    [[nodiscard]] const std::string& Tag() const { return Owner().Tag(); }
    void SetTag(std::string tag) { Owner().SetTag(std::move(tag)); }

    /// These throw NullReferenceError in a constructor, and once the object's memory is gone.
    [[nodiscard]] SceneObject& Owner() const;
    [[nodiscard]] Transform& GetTransform() const { return Owner().GetTransform(); }

    template <class T>
    [[nodiscard]] Handle<T> FindComponent() const {
        return Owner().FindComponent<T>();
    }

    [[nodiscard]] bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsActiveAndEnabled() const;

    /// Runs `task` up to its first wait. It goes on while the component is disabled, and ends when the object is
    /// deactivated or the component destroyed. On an inactive object nothing runs, and the console says so.
    Routine StartRoutine(Task<> task);
    void StopRoutine(const Routine& routine);
    void StopAllRoutines();

    /// Cancelled when the component is destroyed.
    [[nodiscard]] CancelToken DestroyToken();

    /// Calls the registered method of that name after `delay` scaled seconds, in the next frame at the earliest, even
    /// if the object is inactive by then. A positive `interval` repeats the call.
    void CallLater(std::string method, float delay, float interval = 0);
    /// Without a name, these concern all the component's delayed calls.
    void CancelDelayedCalls(std::string_view method = {});
    [[nodiscard]] bool HasDelayedCall(std::string_view method = {}) const;

protected:
    /// Adds, with `owner.EnsureComponent`, what this component cannot do without. It runs just before the component
    /// joins `owner`, on dormant objects too.
    virtual void AddRequiredComponents(SceneObject& /*owner*/) {}

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// The object or one of its ancestors has a new parent. Inactive objects of a scene are told too.
    virtual void OnParentChanged() {}

    // What happens to the application is told to every component of an active object, enabled or not.
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnQuit() {}

    void TearDown() override;

private:
    friend class ComponentSteps;
    friend class SceneObject;
    friend class Transform;
    friend class World;

    enum class Stage : unsigned char { New, Creating, Created, Started };

    /// Runs the steps that the components' flags and their objects' states call for.
    static void Reconcile(const std::vector<Handle<Component>>& components);

    void RunStep(void (Component::*step)());
    void CreateIfDue();
    void UpdateRunning();
    /// The destroy step and the end of all that the component has under way. Its handles still work.
    void Finish();

    Handle<SceneObject> _owner;
    std::unique_ptr<RoutineHost> _routines;
    std::unique_ptr<CancelSource> _destroySource;
    /// The component's place among those that get the steps of a frame, while it is running.
    size_t _slot = 0;
    Stage _stage = Stage::New;
    bool _enabled = true;
    /// Between the enable step and the disable step.
    bool _running = false;
    bool _dying = false;
    bool _finished = false;
};

}  // namespace engine
