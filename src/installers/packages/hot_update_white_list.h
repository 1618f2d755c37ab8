#pragma once

#include <string>

/// The MD5 digests, in any letter case, of package files that are never downloaded. Changes last for the process.
/// Main thread only.
namespace lumbra::HotUpdateWhiteList {

/// Like `IsInSkipList`, with a warning for a file that is skipped.
[[nodiscard]] bool ShouldSkipFile(const std::string& md5, const std::string& fileName = {});
[[nodiscard]] bool IsInSkipList(const std::string& md5);
[[nodiscard]] int GetSkipFileCount();

void AddSkipFileMD5(const std::string& md5);
/// True when it was there.
bool RemoveSkipFileMD5(const std::string& md5);

}  // namespace lumbra::HotUpdateWhiteList
