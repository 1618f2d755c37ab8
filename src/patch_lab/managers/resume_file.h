#pragma once

#include <string>
#include <string_view>

#include "patch/records/progress_data.h"
#include "patch_lab/managers/download_config.h"

namespace lumbra::PatchDownloader {

/// "download_progress_<platform>_<version>.json"
[[nodiscard]] std::string ProgressFileNameOf(const DownloadConfig& job);

/// The file in which a job's finished names wait for the next run. What happens to it is told to the console, and
/// only `Delete` throws.
class ResumeFile {
public:
    ResumeFile(std::string path, DownloadConfig job) : _path(std::move(path)), _job(std::move(job)) {}

    /// Whether resuming is on and the file lists names of this job. The warning about another job begins with `mark`.
    [[nodiscard]] bool IsResumable(std::string_view mark) const;
    /// A file of another job is deleted.
    [[nodiscard]] NameSet Load() const;
    void Save(const NameSet& completed) const;
    void Delete() const;

private:
    [[nodiscard]] std::string BothJobs(const ProgressData& saved) const;

    std::string _path;
    DownloadConfig _job;
};

}  // namespace lumbra::PatchDownloader
