#pragma once

#include <optional>
#include <string>

#include "engine/platform/android_bridge.h"

namespace lumbra::JNI {

/// Writes the call to the report diary, then makes it on a static method of an Android class. Bug reports upload the
/// diary, so it gets "***" for the argument at `secretIndex`. Throws JavaError. Main thread only.
void Call(const std::string& className, const std::string& apiName, const engine::JavaArguments& args = {},
          std::optional<size_t> secretIndex = std::nullopt);

}  // namespace lumbra::JNI
