/*
 * Owns the scenes and their objects and ties them to the frame loop. Start subscribes a step to
 * each phase: queued loads, the component steps, then cleanup. Loads and delayed destruction wait
 * in lists until their phase takes out what is due. Destroyed objects move from the owning map to
 * a burial list, which is emptied at the end of the frame, so code still running in them keeps
 * valid memory.
 */
#include "engine/scene/world.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/loop/console.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/scene/built_in_scenes.h"

namespace engine {
namespace {

template <class Event, class... Args>
void RaiseGuarded(const Event& event, const Args&... args) {
    // Goes through a snapshot, so a handler may subscribe or unsubscribe while the event is
    // raised.
    for (const auto& handler : event.Snapshot()) Guarded([&] { handler(args...); });
}

template <class Notify>
void ForEachActiveComponent(Notify notify) {
    for (const auto& component : Scenes::FindComponents<Component>()) {
        // Checked again just before each call, since an earlier component may have destroyed this
        // one or switched it off. Disabled components are told too.
        if (component && component->Owner().IsActiveInScene()) Guarded([&] { notify(*component); });
    }
}

/// Removes the items that are due and returns them, both in their order.
template <class T, class IsDue>
std::vector<T> TakeDue(std::vector<T>& items, IsDue isDue) {
    std::vector<T> due;
    // The list is emptied first and refilled with what is not due: from 1, 2, 3 with only 2 due,
    // it keeps 1, 3. Callers act on the returned items, so an action may add to the original list
    // without disturbing the loop.
    for (T& item : std::exchange(items, {})) (isDue(item) ? due : items).push_back(std::move(item));
    return due;
}

void DestroyRoots(const Scene& scene) {
    for (const auto& root : scene.Roots()) {
        // An earlier destroy step may have moved it to another scene.
        if (root && root->GetScene().Get() == &scene) DestroyImmediate(root);
    }
}

}  // namespace

World& World::Get() {
    // Never destroyed, so that no component is freed after the static fields that it uses.
    static auto* world = new World;
    return *world;
}

void World::Start() {
    // The subscriptions are bound to this object, so resetting it in Stop ends them together.
    _run = std::make_unique<base::Object>();
    const auto on = [this](Phase phase, auto step) { Loop::On(phase) += base::Bind(_run.get(), step); };
    on(Phase::Scenes, [this] { RunQueuedLoads(); });
    on(Phase::Start, [this] { _steps.BeginFrame(); });
    on(Phase::Physics, [this] { _steps.Run(&Component::OnPhysicsStep); });
    on(Phase::Update, [this] { _steps.Run(&Component::OnUpdate); });
    on(Phase::LateUpdate, [this] { _steps.Run(&Component::OnLateUpdate); });
    on(Phase::Cleanup, [this] { FinishFrame(); });

    Application::OnPause() += base::Bind(_run.get(), [this](bool paused) { NotifyPause(paused); });
    Application::OnFocus() += base::Bind(_run.get(), [this](bool focused) { NotifyFocus(focused); });
    Application::OnQuitting() += base::Bind(_run.get(), [this] { NotifyQuit(); });
    // Stop clears the providers, so each Start has to add this one again.
    providers.push_back(&FindBuiltInScene);
}

void World::Stop() {
    // Leaves the loop first, so no phase or application event reaches the world while it is taken
    // apart.
    _run.reset();
    // Works on a copy of the list, because a destroy step that makes an object may add a scene
    // through ActiveScene.
    for (const auto& scene : std::vector(_scenes)) DestroyRoots(*scene);
    DestroyRoots(_persistent);
    // What is left are the templates, and whatever the destroy steps have made.
    for (const auto& object : LoadedObjects<SceneObject>()) DestroyImmediate(object);
    // Roots made by the last destroy steps move to the persistent scene, which lives as long as
    // the world, so they do not point to a freed scene.
    for (const auto& scene : std::exchange(_scenes, {})) {
        for (const auto& root : scene->Roots()) KeepAcrossLoads(*root);
    }

    // The lists are cleared after the destroy steps, which may have added to them.
    _steps.DropDelayedCalls();
    _doomed.clear();
    _loads.clear();
    providers.clear();
    sceneLoaded.Clear();
    sceneUnloaded.Clear();
    FreeBuried();
}

void World::NotifyPause(bool paused) {
    ForEachActiveComponent([paused](Component& component) { component.OnPause(paused); });
}

void World::NotifyFocus(bool focused) {
    ForEachActiveComponent([focused](Component& component) { component.OnFocus(focused); });
}

void World::NotifyQuit() {
    ForEachActiveComponent([](Component& component) { component.OnQuit(); });
}

void World::Own(std::shared_ptr<SceneObject> object) { _objects.emplace(object.get(), std::move(object)); }

// The object must be one that Own has taken, since extract otherwise gives an empty node without a
// value to move from.
void World::Disown(const SceneObject& object) { Bury(std::move(_objects.extract(&object).mapped())); }

void World::DestroyLater(Handle<Object> object, float delay) {
    // The delay counts in scaled time. With 0 the object goes at the next cleanup.
    _doomed.push_back({std::move(object), Time::Scaled() + delay});
}

void World::Place(SceneObject& root, const Handle<Transform>& parent, Keep keep) {
    SceneObject* above = parent ? &parent->Owner() : nullptr;
    // A dormant root without a new parent has the same local and world values, so nothing needs
    // converting.
    root.GetTransform().MoveTo(above, above ? above->_scene : &ActiveScene(), above ? keep : Keep::Local);
    root.RefreshActivity();
}

Scene& World::ActiveScene() {
    if (_scenes.empty()) _scenes.push_back(std::make_shared<Scene>(""));
    // Without a chosen scene that still exists, the last one in the list serves.
    return _active ? *_active : *_scenes.back();
}

Handle<Scene> World::Open(const SceneSource& source, LoadMode mode) {
    // Reading comes first because it may throw, and up to here nothing has changed.
    const std::vector<Handle<SceneObject>> roots = source.read();
    const auto scene = std::make_shared<Scene>(source.name);
    if (mode == LoadMode::Single) {
        const auto previous = _scenes;
        for (const auto& old : previous) DestroyRoots(*old);
        _scenes.push_back(scene);
        // The new scene becomes active before the old ones are unloaded. New objects that the
        // remaining destroy steps place without a parent then go into it, and do not refill the
        // scene that Unload is emptying.
        _active = scene;
        for (const auto& old : previous) Unload(old);
    } else {
        // Fixes the present choice. If none was made, ActiveScene falls back to the last scene,
        // which would become the new one after the push.
        _active = &ActiveScene();
        _scenes.push_back(scene);
    }

    // The whole scene is in place before its first step, which may look for any of it.
    std::vector<Handle<Component>> components;
    for (const auto& root : roots) {
        root->Link(nullptr, scene.get());
        root->UpdateActiveStates(components);
    }
    // The loop above only gathers the components, and their steps run here, once all roots are
    // linked.
    Component::Reconcile(components);
    RaiseGuarded(sceneLoaded, *scene, mode);
    return scene;
}

void World::Unload(const std::shared_ptr<Scene>& scene) {
    // Its destroy steps may have left new objects in it.
    while (!scene->_roots.empty()) DestroyRoots(*scene);
    // The caller's copy of the list still holds the scene, so it stays valid for the event. The
    // unnamed starting scene goes without one.
    std::erase(_scenes, scene);
    if (!scene->Name().empty()) RaiseGuarded(sceneUnloaded, *scene);
}

void World::QueueLoad(base::Callback<void()> load) {
    _loads.push_back({std::move(load), Time::FrameCount()});
    // The load should not wait for the next display tick.
    Loop::Post([] {});
}

void World::RunQueuedLoads() {
    // A load queued in frame 7 runs in frame 8 at the earliest, so one requested by another load
    // waits for the next frame.
    const auto isDue = [](const QueuedLoad& queued) { return queued.frame < Time::FrameCount(); };
    for (const QueuedLoad& queued : TakeDue(_loads, isDue)) Guarded(queued.load);
}

void World::FinishFrame() {
    // An entry whose object is already gone counts as due, so it leaves the list without waiting
    // out its delay.
    const auto isDue = [](const Doomed& doomed) { return doomed.due <= Time::Scaled() || !doomed.object; };
    // What a destroy step dooms goes in the same frame.
    while (std::ranges::any_of(_doomed, isDue)) {
        for (const Doomed& doomed : TakeDue(_doomed, isDue)) Guarded([&] { DestroyImmediate(doomed.object); });
    }
    FreeBuried();
}

void World::FreeBuried() {
    // A destructor may destroy more.
    while (!_buried.empty()) std::exchange(_buried, {});
}

}  // namespace engine
