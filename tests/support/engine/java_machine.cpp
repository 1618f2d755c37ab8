#include "support/engine/java_machine.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <vector>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

#include "base/files/files.h"
#include "base/text/strings.h"
#include "engine/platform/android_bridge.h"

/// The machine never frees what it starts with.
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\nleak:libjimage.so\nleak:libjava.so\n"; }

namespace support {
namespace {

std::mutex outputLock;
std::string output;

jint JNICALL RecordOutput(FILE*, const char* format, va_list arguments) {
    char text[1024];
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    std::fputs(text, stderr);
    const std::lock_guard lock(outputLock);
    output += text;
    return length;
}

std::string ClassPath() {
    std::string path;
    for (const auto& folder : base::ListFolders(JAVA_CLASSES)) path += folder + ":";
    return path;
}

JavaVM* machine = nullptr;

/// Exit frees the machine's static objects, its table of signal handlers among them, while its threads still run. The
/// JNI check reads that table every few milliseconds, finds it changed and writes pages about it through RecordOutput,
/// into an output that exit is freeing too. So the machine stops first.
void DestroyMachine() { machine->DestroyJavaVM(); }

/// Loaded here and not linked, so that other tests start without it.
JNIEnv* CreateMachine() {
    void* library = dlopen(JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
    if (!library) throw std::runtime_error(dlerror());
    const auto create = reinterpret_cast<decltype(&JNI_CreateJavaVM)>(dlsym(library, "JNI_CreateJavaVM"));

    std::string texts[] = {"-Djava.class.path=" + ClassPath(),
                           "-Dengine.library=" ENGINE_LIBRARY,
                           "-Xcheck:jni",
                           "-Xint",
                           "-Xrs",
                           "-Xmx64m",
                           "-XX:+UseSerialGC",
                           "-XX:+DisableAttachMechanism",
                           "-XX:-UsePerfData"};
    char hook[] = "vfprintf";
    std::vector<JavaVMOption> options{{hook, reinterpret_cast<void*>(&RecordOutput)}};
    for (auto& text : texts) options.push_back({text.data()});
    JavaVMInitArgs arguments{JNI_VERSION_1_8, static_cast<jint>(options.size()), options.data()};

    JNIEnv* env = nullptr;
    if (create(&machine, reinterpret_cast<void**>(&env), &arguments) != JNI_OK) {
        throw std::runtime_error("Cannot create a virtual machine");
    }
    // Registered after the machine's library was loaded, so it runs before that library's destructors.
    std::atexit(DestroyMachine);
    return env;
}

/// As on a phone, it is the activity's class that loads the engine and so connects the bridge.
std::shared_ptr<engine::JavaRuntime> Connect() {
    auto* env = CreateMachine();
    if (!env->FindClass(base::Replace(engine::AndroidBridge::kPlayerClass, ".", "/").c_str())) {
        env->ExceptionDescribe();
        throw std::runtime_error("Cannot load the player's activity");
    }
    return engine::AndroidBridge::Install(nullptr);
}

}  // namespace

JavaMachine::JavaMachine() {
    static const auto runtime = Connect();
    engine::AndroidBridge::Install(runtime);
}

JavaMachine::~JavaMachine() {
    engine::AndroidBridge::Install(nullptr);
    const std::lock_guard lock(outputLock);
    EXPECT_FALSE(base::Contains(output, "WARNING")) << std::exchange(output, {});
}

std::string JavaMachine::TakeCalls() {
    return engine::AndroidBridge::Class("com.lumbra.test.Calls").Call<std::string>("take");
}

}  // namespace support
