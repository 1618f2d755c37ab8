#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/streams.h"

// Whole files and folders, from any thread. Failures are IoErrors that name the path and the reason. Whatever makes a
// file also makes its missing folders. Change the disk only through here, so that tests can fail each step.

namespace base {

[[nodiscard]] bool FileExists(const std::string& path);
[[nodiscard]] bool FolderExists(const std::string& path);

/// Absent when there is no such file.
[[nodiscard]] std::optional<int64_t> FileSize(const std::string& path);
/// Absent when there is no such file or folder.
[[nodiscard]] std::optional<std::chrono::system_clock::time_point> LastWriteTime(const std::string& path);
/// The bytes still free on the disk that holds an existing path.
[[nodiscard]] int64_t FreeSpace(const std::string& path);

[[nodiscard]] std::string ReadFile(const std::string& path);
/// Absent when the file is missing or cannot be read.
[[nodiscard]] std::optional<std::string> TryReadFile(const std::string& path);
/// Valid UTF-8 without a byte-order mark: see `DecodeText`.
[[nodiscard]] std::string ReadTextFile(const std::string& path);

/// Writes beside the file and renames: whatever happens, the file is wholly old or wholly new.
void ReplaceFile(const std::string& path, std::string_view bytes, Flush flush = Flush::Durable);
/// Writes in place, so a failure leaves a stump. For files that nothing depends on.
void WriteFile(const std::string& path, std::string_view bytes);
void AppendFile(const std::string& path, std::string_view bytes);

/// Both replace an existing target as safely as `ReplaceFile`, and keep the write time.
void CopyFile(const std::string& from, const std::string& to, Flush flush = Flush::Deferred);
/// Whatever happens, `to` is wholly old or wholly new, and `from` holds the moved file or nothing.
void MoveFile(const std::string& from, const std::string& to);
/// As `MoveFile`, for a source that nothing trusts, such as a temporary beside the target, and cheaper on the disk: a
/// kill in the middle may leave the replaced file under the temporary's name.
void MoveTemporary(const std::string& temporary, const std::string& to);

/// A file that is already missing is no failure.
void DeleteFile(const std::string& path);
/// For cleaning up: answers whether the file is gone, and does not throw.
bool TryDeleteFile(const std::string& path);

/// Makes the folder and its missing parents.
void CreateFolder(const std::string& path);
/// Removes the folder, if there is one, with all it holds. Links are removed, not followed.
void DeleteFolder(const std::string& path);

enum class Depth : bool { TopOnly, Recursive };

/// Sorted paths, each beginning with `folder`, which must exist. Links to folders are listed but not entered.
[[nodiscard]] std::vector<std::string> ListFiles(const std::string& folder, Depth depth = Depth::TopOnly);
[[nodiscard]] std::vector<std::string> ListFolders(const std::string& folder, Depth depth = Depth::TopOnly);

/// Returns once the folder's own list of names (renames, deletions) is on the disk.
void SyncFolder(const std::string& folder);
/// Returns once everything written to the folder's disk is on it. Slow: keep it off the main thread.
void SyncFileSystem(const std::string& folder);

}  // namespace base
