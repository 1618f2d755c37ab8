#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/error.h"

namespace lumbra {

/// Shows how far a copy has come.
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual std::optional<Error> ShowProgress(const std::string& title, const std::string& text, float progress) = 0;
    virtual void ClearProgress() = 0;
};

enum class SearchOption { TopDirectoryOnly, AllDirectories };

/// Listing, comparing and copying folders. A returned error has already been written to the console. Any thread.
namespace UnixDirectory {

/// Source files with their destinations, in order.
using FileMap = std::vector<std::pair<std::string, std::string>>;

/// The files whose names match the pattern ("*" and "?"). Throws when the folder cannot be listed.
[[nodiscard]] std::vector<std::string> GetFiles(const std::string& path, const std::string& searchPattern = "*",
                                                SearchOption searchOption = SearchOption::TopDirectoryOnly);

/// Makes the folder and its missing parents, and returns its path.
Fallible<std::optional<std::string>> CreateDirectoryNotExists(const std::string& path);

/// True when the files DIFFER: one is missing, or their length, write time or content is not the same.
[[nodiscard]] Fallible<bool> IsSameFile(const std::string& file1, const std::string& file2);

/// Each file below `newPath` that differs from its counterpart below `oldPath`, with that counterpart. A file that
/// could not be compared is left out, and the first such error is returned.
[[nodiscard]] Fallible<FileMap> GetNewFiles(const std::string& oldPath, const std::string& newPath,
                                            const std::function<bool(const std::string&)>& filterFunc = {});

/// Copies over the destinations, making their folders. Stops at the first failure.
[[nodiscard]] std::optional<Error> CopyFiles(const FileMap& files, IProgress* progress = nullptr);

/// Copies the files that lie directly in `srcPath`; subfolders are left out.
[[nodiscard]] std::optional<Error> Copy(const std::string& srcPath, const std::string& destPath,
                                        IProgress* progress = nullptr);

}  // namespace UnixDirectory
}  // namespace lumbra
