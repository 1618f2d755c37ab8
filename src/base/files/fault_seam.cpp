/*
 * Lets one process-wide hook fail a disk operation before its system call is made, and turns the
 * resulting error number into an IoError.
 */
#include "base/files/fault_seam.h"

#include <cerrno>
#include <memory>
#include <mutex>
#include <system_error>

#include "base/exception.h"
#include "base/text/format.h"

namespace base {
namespace {

struct Seam {
    std::mutex mutex;
    std::shared_ptr<FileFaultHook> hook;
};

Seam& TheSeam() {
    // Never destroyed: logs are still written while the process exits.
    static auto* seam = new Seam;
    return *seam;
}

// The caller shares ownership, so the hook runs outside the lock and survives being replaced
// meanwhile.
std::shared_ptr<FileFaultHook> CurrentHook() {
    const std::lock_guard lock(TheSeam().mutex);
    return TheSeam().hook;
}

}  // namespace

void SetFileFaultHook(FileFaultHook hook) {
    const std::lock_guard lock(TheSeam().mutex);
    // An empty hook is stored as null, which `AttemptCall` takes as no hook.
    TheSeam().hook = hook ? std::make_shared<FileFaultHook>(std::move(hook)) : nullptr;
}

int detail::AttemptCall(FileOperation operation, const std::string& path, long (*call)(const void* context),
                        const void* context) {
    if (const auto hook = CurrentHook()) {
        if (const int error = (*hook)(operation, path)) return error;
    }
    // A call interrupted by a signal is repeated without asking the hook again.
    while (call(context) < 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

void detail::CheckIo(int error, std::string_view verb, const std::string& path) {
    if (error != 0)
        throw IoError(Format("Could not {0} \"{1}\": {2}", verb, path, std::generic_category().message(error)));
}

}  // namespace base
