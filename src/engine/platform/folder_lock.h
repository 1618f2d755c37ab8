#pragma once

#include <string>

namespace engine {

/// Keeps a second player out of a data folder while this lives. The system lets go of it when the process ends,
/// however it ends.
class FolderLock {
public:
    /// Makes the folder if it is missing. Throws IoError when another holds it.
    explicit FolderLock(const std::string& folder);
    FolderLock(const FolderLock&) = delete;
    ~FolderLock();

private:
    int _descriptor;
};

}  // namespace engine
