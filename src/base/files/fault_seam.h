#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>

#include "base/enum_names.h"

namespace base {

enum class FileOperation : uint8_t { Open, Write, Sync, Close, Rename, Delete, CreateFolder, DeleteFolder };
ENUM_NAMES(FileOperation, Open, Write, Sync, Close, Rename, Delete, CreateFolder, DeleteFolder)

/// Answers 0 to let an operation run, or the `errno` with which it is to fail. A rename is also the link that names a
/// new file; for either, `path` is the target.
using FileFaultHook = std::function<int(FileOperation operation, const std::string& path)>;

/// Every operation that changes the disk asks this hook first, on its own thread. An empty hook removes it; a call
/// already under way on another thread still finishes.
void SetFileFaultHook(FileFaultHook hook);

namespace detail {

/// `Attempt` without a copy of the call.
[[nodiscard]] int AttemptCall(FileOperation operation, const std::string& path, long (*call)(const void* context),
                              const void* context);

/// Runs a system call that answers -1 on failure, unless the hook fails it first. Gives its `errno`, or 0.
template <std::invocable Call>
[[nodiscard]] int Attempt(FileOperation operation, const std::string& path, const Call& call) {
    return AttemptCall(
        operation, path, [](const void* context) -> long { return (*static_cast<const Call*>(context))(); }, &call);
}

/// Throws an IoError that says what could not be done to `path`, unless `error` is 0.
void CheckIo(int error, std::string_view verb, const std::string& path);

}  // namespace detail
}  // namespace base
