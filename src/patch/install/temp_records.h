#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "patch/records/resource_info.h"

/// One small manifest for each file that `DownloadFiles` has fetched, kept in the data folder's cache until it is
/// merged into the local manifest. Everything here blocks, on any thread.
namespace lumbra::PatchDownloader::TempRecords {

[[nodiscard]] std::string GetTempRecordDirectory();
/// Names that differ only in "/", "\" and ":" share a record.
[[nodiscard]] std::string GetTempRecordPath(std::string name);

/// The paths of the records; none without the folder. Throws IoError.
[[nodiscard]] std::vector<std::string> List();
/// The entries of those records. One that cannot be read is logged and skipped.
[[nodiscard]] std::vector<ResourceInfo> Read(std::span<const std::string> paths);

// These log their failures and never throw.
void WriteTempRecordForFile(const ResourceInfo& resource);
void WriteTempRecordForSimpleFile(const std::string& fileName, int64_t fileSize, int targetResv,
                                  const std::string& platform);
void CleanupTempRecords();

}  // namespace lumbra::PatchDownloader::TempRecords
