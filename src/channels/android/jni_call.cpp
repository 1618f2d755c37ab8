/*
 * Logs a call to a static Java method and then makes it, in that order, so that the diary also
 * holds a call that throws.
 */
#include "channels/android/jni_call.h"

#include "framework/log/rd.h"

namespace lumbra::JNI {
namespace {

std::string TextOf(std::monostate) { return "null"; }
std::string TextOf(const engine::JavaObject& object) { return object ? "JavaObject" : "null"; }
std::string TextOf(const auto& value) { return base::ToText(value); }

}  // namespace

void Call(const std::string& className, const std::string& apiName, const engine::JavaArguments& args,
          std::optional<size_t> secretIndex) {
    std::vector<std::string> texts;
    for (const engine::JavaValue& arg : args) {
        // One text is added per argument, so the size so far is the index of the current one. An
        // empty `secretIndex` equals no size, and then nothing is masked.
        texts.push_back(texts.size() == secretIndex ? "***"
                                                    : std::visit([](const auto& value) { return TextOf(value); }, arg));
    }
    RD::Log(base::Format("SDK {0}.{1}.(", className, apiName) + base::Join(texts, ", ") + ")");
    engine::AndroidBridge::Class(className).Call(apiName, args);
}

}  // namespace lumbra::JNI
