#include "engine/platform/android_bridge.h"

#include <mutex>
#include <utility>

#include "base/value.h"
#include "engine/loop/console.h"
#include "engine/loop/loop.h"
#include "engine/scene/scenes.h"

namespace engine {
namespace {

std::mutex runtimeLock;
std::shared_ptr<JavaRuntime> installed;

std::shared_ptr<JavaRuntime> Runtime() {
    const std::lock_guard lock(runtimeLock);
    if (!installed) throw JavaError("There is no Android bridge on this platform");
    return installed;
}

}  // namespace

JavaPeer& JavaObject::Peer() const {
    if (!_peer) throw JavaError("The Java object is null");
    return *_peer;
}

bool AndroidBridge::IsPresent() {
    const std::lock_guard lock(runtimeLock);
    return installed != nullptr;
}

std::shared_ptr<JavaRuntime> AndroidBridge::Install(std::shared_ptr<JavaRuntime> runtime) {
    const std::lock_guard lock(runtimeLock);
    return std::exchange(installed, std::move(runtime));
}

JavaObject AndroidBridge::Class(const std::string& name) { return Runtime()->Class(name); }

JavaObject AndroidBridge::New(const std::string& className, const JavaArguments& arguments) {
    return Runtime()->New(className, arguments);
}

JavaObject AndroidBridge::CurrentActivity() { return Class(kPlayerClass).Get<JavaObject>("currentActivity"); }

JavaObject AndroidBridge::CurrentContext() { return Class(kPlayerClass).Get<JavaObject>("currentContext"); }

int64_t AndroidBridge::AvailableMemory() {
    const auto activity = CurrentActivity();
    const auto manager = activity.Call<JavaObject>("getSystemService", {"activity"});
    const auto memory = New("android.app.ActivityManager$MemoryInfo");
    manager.Call("getMemoryInfo", {memory});
    return memory.Get<int64_t>("availMem");
}

void AndroidBridge::PostMessage(std::string object, std::string method, std::string text) {
    Loop::Post([object = std::move(object), method = std::move(method), text = std::move(text)] {
        const auto receiver = Scenes::FindObject(object);
        if (receiver && receiver->Send(method, text)) return;
        Console::Warning("The message " + method + " to " + object + " has no receiver");
    });
}

}  // namespace engine
