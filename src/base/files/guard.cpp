#include "base/files/guard.h"

#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "base/files/fault_seam.h"
#include "base/files/paths.h"

namespace base {
namespace {

using detail::Attempt;

struct Guard {
    std::mutex mutex;
    std::shared_ptr<const std::string> folder;
};

Guard& TheGuard() {
    // Never destroyed: logs are still written while the process exits.
    static auto* guard = new Guard;
    return *guard;
}

std::shared_ptr<const std::string> GuardedFolder() {
    const std::lock_guard lock(TheGuard().mutex);
    return TheGuard().folder;
}

/// The part of `path` below `folder`, without its leading slashes; empty when the path is not below it.
std::string_view Below(std::string_view path, const std::string& folder) {
    if (!path.starts_with(folder) || path.size() <= folder.size() + 1 || path[folder.size()] != '/') return {};
    path.remove_prefix(folder.size());
    while (path.starts_with('/')) path.remove_prefix(1);
    return path;
}

/// Calls the next step of `way` with each name on it. Stops and answers false at a step that it refuses.
template <class Step>
bool EachStep(std::string_view way, const Step& step) {
    while (!way.empty()) {
        const size_t end = way.find('/');
        const std::string_view name = way.substr(0, end);
        if (!name.empty() && name != "." && !step(name)) return false;
        if (end == way.npos) break;
        way.remove_prefix(end + 1);
    }
    return true;
}

/// Cleared once the system has no `openat2`, or forbids it.
std::atomic<bool> hasOpenat2 = true;

int OpenTop(const std::string& folder) { return open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); }

/// Moves `current` on to its folder `name`: 0, or the error, with `current` as it was. A link opened with O_NOFOLLOW
/// is no folder, and ".." would lead out.
int StepInto(int& current, std::string_view name) {
    if (name == "..") return EXDEV;
    const int next = openat(current, std::string(name).c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return errno;
    close(current);
    current = next;
    return 0;
}

/// Opens the folder `way` below `top` without following a link: -1 and `errno` on failure. Closes `top`.
int OpenWay(int top, const std::string& way) {
    if (way.empty()) return top;
    if (hasOpenat2.load(std::memory_order_relaxed)) {
        open_how how{.flags = O_PATH | O_DIRECTORY | O_CLOEXEC,
                     .mode = 0,
                     .resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS};
        const long opened = syscall(SYS_openat2, top, way.c_str(), &how, sizeof how);
        if (opened >= 0 || (errno != ENOSYS && errno != EPERM)) {
            const int error = errno;
            close(top);
            errno = error;
            return static_cast<int>(opened);
        }
        hasOpenat2.store(false, std::memory_order_relaxed);
    }
    int current = top;
    int error = 0;
    EachStep(way, [&](std::string_view name) { return (error = StepInto(current, name)) == 0; });
    if (error != 0) {
        close(current);
        errno = error;
        return -1;
    }
    return current;
}

std::atomic<ClearedEntryHook> clearedEntryHook = nullptr;

std::string_view KindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISREG(mode)) return "a file";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "something unknown";
}

void TellCleared(const std::string& path, mode_t found, bool isFolderWanted) {
    if (const ClearedEntryHook hook = clearedEntryHook.load(std::memory_order_acquire)) {
        hook(path, KindOf(found), isFolderWanted ? "a folder" : "a file");
    }
}

bool RemoveEntry(int folder, const char* name, const std::string& path) {
    return Attempt(FileOperation::Delete, path, [&] { return unlinkat(folder, name, 0); }) == 0;
}

/// Folders deeper than this stay.
constexpr int kDeepestFolder = 64;

/// Removes the folder `name` in `folder` with all it holds, entering no link.
bool RemoveTree(int folder, const char* name, const std::string& path, int depth) {
    if (depth > kDeepestFolder) return false;
    const int descriptor = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return false;
    DIR* listing = fdopendir(descriptor);
    if (listing == nullptr) {
        close(descriptor);
        return false;
    }
    while (const dirent* entry = readdir(listing)) {
        const std::string_view entryName = entry->d_name;
        if (entryName == "." || entryName == "..") continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat status{};
            isFolder = fstatat(descriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
        }
        const std::string entryPath = JoinPath(path, entryName);
        isFolder ? RemoveTree(descriptor, entry->d_name, entryPath, depth + 1)
                 : RemoveEntry(descriptor, entry->d_name, entryPath);
    }
    closedir(listing);
    return Attempt(FileOperation::DeleteFolder, path, [&] { return unlinkat(folder, name, AT_REMOVEDIR); }) == 0;
}

/// Removes what stands at `name` in `folder` unless it is what belongs there, and tells of it.
bool ClearEntry(int folder, const std::string& name, const std::string& path, bool isFolderWanted) {
    struct stat status{};
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (isFolderWanted ? S_ISDIR(status.st_mode) : S_ISREG(status.st_mode)) return false;
    const bool isRemoved =
        S_ISDIR(status.st_mode) ? RemoveTree(folder, name.c_str(), path, 0) : RemoveEntry(folder, name.c_str(), path);
    if (isRemoved) TellCleared(path, status.st_mode, isFolderWanted);
    return isRemoved;
}

bool Clear(const std::string& path, bool isFolderWanted) noexcept try {
    const auto guarded = GuardedFolder();
    if (!guarded) return false;
    const std::string_view below = Below(path, *guarded);
    if (below.empty()) return false;
    const size_t last = below.find_last_of('/');
    const std::string name(last == below.npos ? below : below.substr(last + 1));
    if (name.empty() || name == "." || name == "..") return false;

    int current = OpenTop(*guarded);
    if (current < 0) return false;
    std::string walked = *guarded;
    bool isRemoved = false;
    const bool isWayWhole = EachStep(last == below.npos ? "" : below.substr(0, last), [&](std::string_view step) {
        walked = JoinPath(walked, step);
        const int error = StepInto(current, step);
        // A link or a file where a folder belongs goes, and what lies beyond is missing.
        if (error == ENOTDIR || error == ELOOP) isRemoved = ClearEntry(current, std::string(step), walked, true);
        return error == 0;
    });
    if (isWayWhole) isRemoved = ClearEntry(current, name, path, isFolderWanted);
    close(current);
    return isRemoved;
} catch (...) {
    return false;
}

}  // namespace

void GuardFolder(std::string folder) {
    while (folder.size() > 1 && folder.ends_with('/')) folder.pop_back();
    const std::lock_guard lock(TheGuard().mutex);
    TheGuard().folder = folder.empty() ? nullptr : std::make_shared<const std::string>(std::move(folder));
}

void OnClearedEntry(ClearedEntryHook hook) { clearedEntryHook.store(hook, std::memory_order_release); }

namespace detail {

void WalkFolderByFolder(bool isOn) { hasOpenat2.store(!isOn, std::memory_order_relaxed); }

Place::Place(const std::string& path) : _folder(AT_FDCWD) {
    const auto guarded = GuardedFolder();
    const std::string_view below = guarded ? Below(path, *guarded) : std::string_view();
    const size_t last = below.find_last_of('/');
    if (below.empty() || below.ends_with('/')) {
        _name = path;
        return;
    }
    _isGuarded = true;
    _name = below.substr(last == below.npos ? 0 : last + 1);
    const int top = OpenTop(*guarded);
    _folder = top < 0 ? -1 : OpenWay(top, std::string(last == below.npos ? "" : below.substr(0, last)));
    if (_folder < 0) _error = errno;
}

Place::~Place() {
    // The call made in the folder may still have its error to read.
    const int error = errno;
    if (_isGuarded && _folder >= 0) close(_folder);
    errno = error;
}

bool ClearWay(const std::string& path) noexcept { return Clear(path, false); }

bool ClearWayToFolder(const std::string& path) noexcept { return Clear(path, true); }

bool IsInTheWay(int error) {
    return error == ELOOP || error == ENOTDIR || error == EISDIR || error == ENXIO || error == ENOTEMPTY ||
           error == EEXIST;
}

}  // namespace detail
}  // namespace base
