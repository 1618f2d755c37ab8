#pragma once

#include <optional>
#include <string>

#include "framework/error.h"

namespace lumbra::UnixFile {

/// Copies the content and the write time. A returned error has already been written to the console.
[[nodiscard]] std::optional<Error> Copy(const std::string& sourceFileName, const std::string& destFileName,
                                        bool overwrite = false);

/// Deletes every file below the folder whose extension, dot included, is exactly `suffix`. Throws on failure.
void DelectSuffixFile(const std::string& path, const std::string& suffix);

}  // namespace lumbra::UnixFile
