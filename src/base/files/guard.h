#pragma once

#include <string>
#include <string_view>

// A guarded folder is outside input: a user or another program may put anything where one of its files belongs. Inside
// it the file helpers open, make, rename and delete without following a link, whether it stands at the file's own name
// or on the way to it; they read and write nothing but regular files, and a FIFO never holds them. What stands where a
// file or folder belongs and is not one is removed (a link itself, never what it names), and the file counts as
// missing. Outside a guarded folder the helpers take paths as the system does.

namespace base {

/// Guards the files below `folder`, which replaces any folder guarded before; an empty one guards nothing. The folder
/// itself is taken as it is, links in its own path included.
void GuardFolder(std::string folder);

/// Told of each entry that was removed from the guarded folder: its path, what it was ("a link", "a FIFO", "a folder",
/// ...) and what belongs there ("a file" or "a folder"). Called on the thread that found it, from inside a file helper,
/// so it must neither throw nor wait for anything that may itself be doing file work.
using ClearedEntryHook = void (*)(const std::string& path, std::string_view found, std::string_view wanted);

/// Set once at start; null tells nobody. Any thread.
void OnClearedEntry(ClearedEntryHook hook);

namespace detail {

/// The folder that holds a path, open, and the path's last name in it. Inside the guarded folder, nothing on the way is
/// a link; elsewhere the folder is the current one and the name the whole path, as the system takes it.
class Place {
public:
    explicit Place(const std::string& path);
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
    ~Place();

    [[nodiscard]] bool IsGuarded() const { return _isGuarded; }
    /// 0, or why the folder could not be opened: ENOENT where it is missing, ELOOP or ENOTDIR where a link or a file
    /// stands on the way.
    [[nodiscard]] int Error() const { return _error; }
    /// For the calls that take a folder's descriptor.
    [[nodiscard]] int Folder() const { return _folder; }
    [[nodiscard]] const char* Name() const { return _name.c_str(); }

private:
    bool _isGuarded = false;
    int _error = 0;
    int _folder;
    std::string _name;
};

/// Inside the guarded folder, removes what keeps `path` from being a regular file or missing: a link or anything but a
/// folder on the way, and at the path anything but a regular file (a folder with all it holds). Answers whether
/// something was removed, and never throws: what cannot be removed makes the caller's next step fail.
bool ClearWay(const std::string& path) noexcept;

/// As `ClearWay`, for a path where a folder belongs: a folder stays.
bool ClearWayToFolder(const std::string& path) noexcept;

/// Whether an error of opening, making or renaming says that something other than a regular file stands in the way.
[[nodiscard]] bool IsInTheWay(int error);

/// Makes the helpers walk a guarded path one folder at a time, as they do where the system has no `openat2`, or lets
/// them try it again. For the tests of that walk, which this system would otherwise never take.
void WalkFolderByFolder(bool isOn);

}  // namespace detail
}  // namespace base
