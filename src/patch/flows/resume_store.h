#pragma once

#include <string>
#include <vector>

#include "engine/async/cancel.h"
#include "patch/flows/disk_lane.h"
#include "patch/flows/progress_reporter.h"
#include "patch/records/name_set.h"
#include "patch/records/record_writer.h"

namespace lumbra::PatchDownloader {

/// The names of the files that are finished, and their way into and out of the progress file and the temp records.
/// Every failure is logged, and none stops a run. Main thread only.
class ResumeStore {
public:
    ResumeStore(const ProgressReporter& reporter, const DiskLane& disk) : _reporter(reporter), _disk(disk) {}

    NameSet completedFiles;
    bool hasResumableDownload = false;

    /// Sets `hasResumableDownload` if there are records of the job. It deletes nothing.
    void CheckResumableDownload(const DownloadJob& job);

    /// Returns at once; the file is written on the pool.
    void SaveProgress(const DownloadJob& job);
    Task<> WhenSaved() const { return _writer.WhenIdle(); }
    /// Throws IoError.
    void DeleteProgressFile(const DownloadJob& job);
    void ClearProgress(const DownloadJob& job);
    /// After a failed flush: clears the progress, and no digest vouches for a pending file until the update finishes.
    void DistrustUnflushedFiles(const DownloadJob& job);

    /// Rebuilds `completedFiles` from the progress file and the temp records. A file of another job is deleted.
    Task<> LoadProgressAsync(DownloadJob job, engine::CancelToken token = {});
    Task<> RestoreProgressFromTempRecordsAsync(engine::CancelToken token = {});
    /// Deletes the temp records whose files are gone.
    Task<> ValidateTempRecordsCoroutine(std::string outputDir);

private:
    const ProgressReporter& _reporter;
    const DiskLane& _disk;
    RecordWriter _writer;
};

}  // namespace lumbra::PatchDownloader
