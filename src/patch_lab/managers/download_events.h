#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "framework/vocabulary.h"
#include "patch/records/download_records.h"

namespace lumbra::PatchDownloader {

/// A manager's own record, not a copy: whoever keeps it sees later changes.
using LiveProgress = std::shared_ptr<DownloadProgressInfo>;

/// An event that any thread may subscribe to, leave or raise. Handlers run on the raising thread.
template <class... Args>
class SharedEvent {
public:
    using Handler = typename Event<Args...>::Handler;

    void operator+=(Handler handler) {
        const std::lock_guard lock(_mutex);
        _event += std::move(handler);
    }

    void operator-=(const Handler& handler) {
        const std::lock_guard lock(_mutex);
        _event -= handler;
    }

    void Raise(Args... args) const { Snapshot().Raise(args...); }

private:
    Event<Args...> Snapshot() const {
        const std::lock_guard lock(_mutex);
        return _event;
    }

    mutable std::mutex _mutex;
    Event<Args...> _event;
};

/// Where the alternative managers report, so that a panel can watch them without holding one.
/// The error of a handler ends the raising and reaches the manager.
struct DownloadEvents {
    static inline SharedEvent<DownloadStatus, const std::string&> OnStatusChanged;
    static inline SharedEvent<const LiveProgress&> OnProgressUpdated;
    static inline SharedEvent<const std::string&> OnDownloadError;
    static inline SharedEvent<bool> OnDownloadCompleted;
    static inline SharedEvent<bool> OnResumableStateChanged;

    static void TriggerStatusChanged(DownloadStatus status, const std::string& message) {
        OnStatusChanged.Raise(status, message);
    }
    static void TriggerProgressUpdated(const LiveProgress& progress) { OnProgressUpdated.Raise(progress); }
    static void TriggerDownloadError(const std::string& error) { OnDownloadError.Raise(error); }
    static void TriggerDownloadCompleted(bool success) { OnDownloadCompleted.Raise(success); }
    static void TriggerResumableStateChanged(bool canResume) { OnResumableStateChanged.Raise(canResume); }
};

}  // namespace lumbra::PatchDownloader
