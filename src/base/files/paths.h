#pragma once

#include <string>
#include <string_view>

// The text of paths. Nothing here touches the disk. Both "/" and "\" separate names.

namespace base {

/// Joins with one "/". An absolute `name` replaces the folder, so check names from outside with `IsInsideFolder`.
[[nodiscard]] std::string JoinPath(std::string_view folder, std::string_view name);

template <class... More>
[[nodiscard]] std::string JoinPath(std::string_view folder, std::string_view name, std::string_view next,
                                   const More&... more) {
    return JoinPath(JoinPath(folder, name), next, more...);
}

/// For "a/b/c.tar.gz" these are "a/b", "c.tar.gz", "c.tar" and ".gz". A part that is missing is empty.
[[nodiscard]] std::string FolderOf(std::string_view path);
[[nodiscard]] std::string FileNameOf(std::string_view path);
[[nodiscard]] std::string StemOf(std::string_view path);
[[nodiscard]] std::string ExtensionOf(std::string_view path);

/// The absolute path, with "." and ".." resolved as text.
[[nodiscard]] std::string FullPath(std::string_view path);

/// Whether a name from outside, joined to a folder, names something inside that folder. Refuses absolute names, drive
/// prefixes, any ".." step, NUL bytes and names of the folder itself.
[[nodiscard]] bool IsInsideFolder(std::string_view name);

}  // namespace base
