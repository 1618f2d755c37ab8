#pragma once

#include <string>
#include <string_view>

/// MD5 digests as 32 upper-case hex digits. Any thread.
namespace lumbra::MD5Helper {

[[nodiscard]] std::string FromString(std::string_view s);

/// For a file that cannot be read, writes the error to the console and returns `filename` itself.
[[nodiscard]] std::string FromFile(const std::string& filename);

/// One digest over the lower-cased relative name and the content of every file below the folder. The files are taken
/// in the byte order of their UTF-8 paths, whatever the locale. Throws for a folder that is missing or has no files.
[[nodiscard]] std::string FromFolder(const std::string& path);

}  // namespace lumbra::MD5Helper
