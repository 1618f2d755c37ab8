#include "engine/platform/folder_lock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/exception.h"
#include "base/files/files.h"

namespace engine {

FolderLock::FolderLock(const std::string& folder) {
    base::CreateFolder(folder);
    _descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_descriptor >= 0 && flock(_descriptor, LOCK_EX | LOCK_NB) == 0) return;

    const std::string reason = errno == EWOULDBLOCK ? "another player is using it" : std::strerror(errno);
    if (_descriptor >= 0) close(_descriptor);
    throw base::IoError("Cannot lock " + folder + ": " + reason);
}

FolderLock::~FolderLock() { close(_descriptor); }

}  // namespace engine
