#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/callback.h"
#include "patch/flows/run.h"

namespace lumbra::PatchDownloader {

/// The entries that have failed and not been fetched since, each name once. Main thread only.
class FailedResources {
public:
    void Add(const ResourceInfo& resource);
    void Remove(const std::string& name) { _byName.erase(name); }
    void RemoveIf(const base::Callback<bool(const std::string& name)>& condition);

    [[nodiscard]] bool IsEmpty() const { return _byName.empty(); }
    /// In the order in which they first failed.
    [[nodiscard]] std::vector<ResourceInfo> List() const;

private:
    struct Failure {
        int64_t number;
        ResourceInfo resource;
    };

    std::unordered_map<std::string, Failure> _byName;
    int64_t _failures = 0;
};

/// Writes the list that a person reads to see what failed, into the output folder. `mirror` gives the example URLs.
/// It blocks and logs, on any thread.
void WriteFailedFilesList(const std::vector<ResourceInfo>& failed, const DownloadJob& job, const std::string& mirror);

}  // namespace lumbra::PatchDownloader
