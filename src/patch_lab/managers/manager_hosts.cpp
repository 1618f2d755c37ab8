#include "patch_lab/managers/manager_hosts.h"

#include "engine/loop/console.h"
#include "engine/scene/scenes.h"

namespace lumbra::PatchDownloader {

void ManagerHost::OnPause(bool paused) { Log(paused ? "应用已暂停，下载继续在后台运行" : "应用已恢复"); }

void ManagerHost::OnFocus(bool focused) { Log(focused ? "应用获得焦点" : "应用失去焦点"); }

void ManagerHost::OnDestroy() { Log("持久化组件被销毁"); }

void ManagerHost::Log(std::string_view message) const { engine::Console::Log(Format("[{0}] {1}", _tag, message)); }

Handle<MainThreadDispatcher> MainThreadDispatcher::Instance() {
    static Handle<MainThreadDispatcher> instance;
    if (!instance) instance = CreatePersistentObject("MainThreadDispatcher")->AddComponent<MainThreadDispatcher>();
    return instance;
}

Handle<engine::SceneObject> CreatePersistentObject(std::string name) {
    auto object = engine::SceneObject::Create(std::move(name));
    engine::Scenes::KeepAcrossLoads(*object);
    return object;
}

}  // namespace lumbra::PatchDownloader
