#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

/// Paths with "/" as their only separator. They are treated as plain text, so addresses can be joined too.
namespace lumbra::UnixPath {

/// `path` with every backslash replaced by "/".
[[nodiscard]] std::string ToUnixPath(std::string_view path);

/// One step of a join, in which a backslash is an ordinary character.
void Append(std::string& path, std::string_view part);

/// Joins the parts with single slashes. An empty part adds nothing; one that begins with "/" replaces all before it.
[[nodiscard]] std::string Combine(std::string_view path1, std::string_view path2, std::string_view path3 = {},
                                  std::string_view path4 = {});
[[nodiscard]] std::string Combine(std::span<const std::string> paths);

/// Everything before the last "/": empty for a bare name, absent for the root and for an empty path.
[[nodiscard]] std::optional<std::string> GetDirectoryName(std::string_view path);

/// The absolute form of a path that is relative to the current folder.
[[nodiscard]] std::string GetFullPath(std::string_view path);

/// The name of this build's folder on the mirrors, such as "Android".
[[nodiscard]] std::string GetPlatform();

}  // namespace lumbra::UnixPath
