#pragma once

#include <string>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/files/paths.h"

namespace lumbra {

/// For a write that must not make folders. Throws IoError unless the folder of `file` is there.
inline void RequireParentFolder(const std::string& file) {
    const std::string folder = base::FolderOf(file);
    if (!folder.empty() && !base::FolderExists(folder)) throw base::IoError("There is no folder for '" + file + "'.");
}

}  // namespace lumbra
