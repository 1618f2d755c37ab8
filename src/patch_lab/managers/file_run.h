#pragma once

#include <exception>
#include <string>
#include <vector>

#include "engine/async/cancel.h"
#include "patch/records/name_set.h"
#include "patch/records/resource_info.h"
#include "patch/transfer/cross_platform_semaphore.h"
#include "patch/transfer/write.h"
#include "patch_lab/managers/download_config.h"
#include "patch_lab/managers/download_events.h"

namespace lumbra::PatchDownloader {

/// The queues steer nothing: they only appear in log lines and counters.
inline constexpr int kMaxQueues = 10;

/// One run of a manager: the job as it was at the start, the cancellation, and a routine for each file.
///
/// It logs nothing, and leaves the transfer itself to its manager. A shared pointer owns it. Main thread only.
class FileRun : public base::Object {
public:
    struct File {
        ResourceInfo resource;
        std::string outputPath;
        int queueIndex = 0;
    };

    struct Steps {
        /// Runs while the file holds a permit. Throwing CancelledError leaves the file uncounted.
        Callback<Task<bool>(File)> transfer;
        /// Follows the counting of each file.
        Callback<void(const File&, bool succeeded)> onCounted;
        /// A refused name, or an error of one of the two above.
        Callback<void(const ResourceInfo&, const std::string& message)> onError;
    };

    FileRun(DownloadConfig job, LiveProgress progress) : job(std::move(job)), _progress(std::move(progress)) {}

    const DownloadConfig job;

    void Cancel() const { _cancel.Cancel(); }
    [[nodiscard]] bool IsCancelled() const { return _cancel.IsCancelled(); }
    [[nodiscard]] engine::CancelToken Token() const { return _cancel.Token(); }
    /// For the run's writes. `Abandon` closes it.
    [[nodiscard]] const WriteGate& Gate() const { return _gate; }

    /// Chooses the entries that are not completed, and starts the counters at the number of the others.
    /// The percentage is left as it was.
    void Plan(const ResourceList& entries, const NameSet& completed);
    [[nodiscard]] bool IsPlanned() const { return _isPlanned; }
    [[nodiscard]] int FileCount() const { return static_cast<int>(_files.size()); }
    [[nodiscard]] int64_t SkippedBytes() const { return _skippedBytes; }

    /// Fails the names that lead out of the folder, and starts all other planned files at once.
    void Start(const CrossPlatformSemaphore& semaphore, Steps steps);
    /// Ends when every file's routine has.
    Task<> WhenEnded() const;
    /// Looks every half second. A cancellation ends it with false, while the attempts under way go on.
    Task<bool> PollUntilEnded() const;
    [[nodiscard]] bool HasDroppedFiles() const { return _hasDroppedFiles; }

    /// Stops what is left of the run. Nothing is counted or written afterwards.
    void Abandon();

private:
    Task<> RunFile(File file, CrossPlatformSemaphore semaphore);
    void Count(const File& file, bool succeeded);

    LiveProgress _progress;
    engine::CancelSource _cancel;
    WriteGate _gate;
    Steps _steps;
    std::vector<File> _files;
    std::vector<ResourceInfo> _refused;
    std::vector<engine::Routine> _routines;
    int64_t _skippedBytes = 0;
    bool _isPlanned = false;
    bool _hasDroppedFiles = false;
};

/// Adds a finished file to the counts, the bytes and the percentage.
void CountFile(DownloadProgressInfo& progress, const ResourceInfo& resource, bool succeeded);
[[nodiscard]] FileCounts CountsOf(const DownloadProgressInfo& progress);

/// The entries whose patch version lies between the two, inclusive, in their order.
[[nodiscard]] ResourceList EntriesOfVersions(std::vector<ResourceInfo> entries, int lowest, int highest);

}  // namespace lumbra::PatchDownloader
