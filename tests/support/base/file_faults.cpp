/*
 * Installs a process-wide hook that counts file operations on matching paths and makes the chosen
 * ones fail with ENOSPC. The hook and the object share one state, and setting a rule also restarts
 * both counts.
 */
#include "support/base/file_faults.h"

#include <atomic>
#include <cerrno>
#include <mutex>

namespace support {

struct FileFaults::State {
    std::mutex mutex;
    std::function<bool(base::FileOperation, const std::string&)> rule;
    std::atomic<int> operations;
    std::atomic<int> failures;
};

FileFaults::FileFaults(std::string pathPart) : _state(std::make_shared<State>()) {
    base::SetFileFaultHook(
        [state = _state, pathPart = std::move(pathPart)](base::FileOperation operation, const std::string& path) {
            // Other paths pass with 0, which means no error, and are not counted.
            if (path.find(pathPart) == path.npos) return 0;
            const std::lock_guard lock(state->mutex);
            // Counted before the rule is asked, so a rule that calls `Operations` sees 1 for the
            // first operation. The counters are atomic because that call comes while the mutex is
            // held, and locking it again would deadlock.
            ++state->operations;
            if (!state->rule || !state->rule(operation, path)) return 0;
            ++state->failures;
            return ENOSPC;
        });
}

FileFaults::~FileFaults() {
    Heal();
    base::SetFileFaultHook(nullptr);
}

void FileFaults::FailOnly(int number) {
    FailWhen([this, number](auto, auto&) { return Operations() == number; });
}

void FileFaults::FailFrom(int number) {
    FailWhen([this, number](auto, auto&) { return Operations() >= number; });
}

void FileFaults::FailWhen(std::function<bool(base::FileOperation, const std::string&)> rule) {
    const std::lock_guard lock(_state->mutex);
    _state->rule = std::move(rule);
    _state->operations = 0;
    _state->failures = 0;
}

void FileFaults::Heal() { FailWhen(nullptr); }

int FileFaults::Operations() const { return _state->operations; }

int FileFaults::Failures() const { return _state->failures; }

}  // namespace support
