#include "base/files/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/exception.h"
#include "base/files/fault_seam.h"
#include "base/files/guard.h"
#include "base/files/paths.h"
#include "base/scope_guard.h"
#include "base/text/strings.h"
#include "base/text/unicode.h"

namespace base {
namespace {

namespace fs = std::filesystem;
using detail::Attempt;
using detail::CheckIo;

/// Inside the guarded folder, of what stands at the path itself, a link included.
std::optional<struct stat> StatusOf(const std::string& path) {
    struct stat status{};
    const detail::Place place(path);
    if (!place.IsGuarded()) return stat(path.c_str(), &status) == 0 ? std::optional(status) : std::nullopt;
    if (place.Error() != 0) return std::nullopt;
    return fstatat(place.Folder(), place.Name(), &status, AT_SYMLINK_NOFOLLOW) == 0 ? std::optional(status)
                                                                                    : std::nullopt;
}

void WriteInPlace(const std::string& path, std::string_view bytes, FileWriter::Mode mode) {
    FileWriter writer(path, mode);
    writer.Write(bytes);
    writer.Close();
}

int Unlink(const std::string& path) {
    const detail::Place place(path);
    // Nothing of the guarded folder's own stands beyond a link or a file on the way, which goes too.
    if (detail::IsInTheWay(place.Error()) && detail::ClearWay(path)) return 0;
    if (place.Error() != 0) return place.Error() == ENOENT ? 0 : place.Error();
    const int error = Attempt(FileOperation::Delete, path, [&] { return unlinkat(place.Folder(), place.Name(), 0); });
    if (error == EISDIR && detail::ClearWay(path)) return 0;
    return error == ENOENT || error == ENOTDIR ? 0 : error;
}

/// Where a file stands at `to`, the two trade places and the old one is deleted. A rename over it would have ext4 write
/// the new file's data out at once, which for a record replaced many times a second, such as the progress file, wrote
/// tens of MiB a run to the disk only to free them again. Between the two steps the old file stands under `from`'s
/// name.
int Exchange(const detail::Place& from, const detail::Place& to) {
    if (renameat2(from.Folder(), from.Name(), to.Folder(), to.Name(), RENAME_EXCHANGE) == 0) {
        if (unlinkat(from.Folder(), from.Name(), 0) == 0 || errno == ENOENT) return 0;
        // What stood there is no file, such as a folder. It goes back, and the rename fails as it would have.
        if (renameat2(from.Folder(), from.Name(), to.Folder(), to.Name(), RENAME_EXCHANGE) != 0) return -1;
    }
    return renameat(from.Folder(), from.Name(), to.Folder(), to.Name());
}

int Rename(const detail::Place& from, const detail::Place& to) {
    return renameat(from.Folder(), from.Name(), to.Folder(), to.Name());
}

void Move(const std::string& from, const std::string& to, int (*replace)(const detail::Place&, const detail::Place&)) {
    const auto attempt = [&] {
        const detail::Place source(from);
        const detail::Place target(to);
        if (source.Error() != 0) return source.Error();
        if (target.Error() != 0) return target.Error();
        return Attempt(FileOperation::Rename, to, [&] { return replace(source, target); });
    };
    int error = attempt();
    // A link on the way, or what stands in the file's place and is no file, goes; then a missing folder is made.
    for (int round = 0; round < 2 && error != 0; ++round) {
        if (detail::IsInTheWay(error) && detail::ClearWay(to)) {
            error = attempt();
        } else if (error == ENOENT && StatusOf(from)) {
            CreateFolder(FolderOf(to));
            error = attempt();
        } else {
            break;
        }
    }
    if (error != EXDEV) return CheckIo(error, "move \"" + from + "\" to", to);
    CopyFile(from, to, Flush::Durable);
    DeleteFile(from);
}

bool IsLink(const std::string& path) {
    std::error_code ignored;
    return fs::is_symlink(path, ignored);
}

std::vector<std::string> List(const std::string& folder, Depth depth, bool folders) {
    // The listing itself takes the path as the system does, which must not lead it out of the guarded folder.
    if (const detail::Place place(folder); place.IsGuarded() && !FolderExists(folder))
        CheckIo(StatusOf(folder) ? ENOTDIR : ENOENT, "list", folder);
    std::vector<std::string> paths;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, error); !error && entry != end(entry); entry.increment(error)) {
        if (depth == Depth::TopOnly) entry.disable_recursion_pending();
        std::error_code brokenLink;
        if (entry->is_directory(brokenLink) == folders) paths.push_back(entry->path());
    }
    CheckIo(error.value(), "list", folder);
    std::ranges::sort(paths);
    return paths;
}

void SyncWith(int (*sync)(int), const std::string& folder) {
    const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) CheckIo(errno, "open", folder);
    const ScopeGuard closer([&] { close(descriptor); });
    const int error = Attempt(FileOperation::Sync, folder, [&] { return sync(descriptor); });
    // Some file systems have no way to flush a folder.
    if (error != EINVAL) CheckIo(error, "flush", folder);
}

}  // namespace

bool FileExists(const std::string& path) { return FileSize(path).has_value(); }

bool FolderExists(const std::string& path) {
    const auto status = StatusOf(path);
    return status && S_ISDIR(status->st_mode);
}

std::optional<int64_t> FileSize(const std::string& path) {
    const auto status = StatusOf(path);
    if (status && S_ISREG(status->st_mode)) return status->st_size;
    // Inside the guarded folder what stands where a file belongs and is none goes at the first look.
    if (status) detail::ClearWay(path);
    return std::nullopt;
}

std::optional<std::chrono::system_clock::time_point> LastWriteTime(const std::string& path) {
    using namespace std::chrono;
    const auto status = StatusOf(path);
    if (!status) return std::nullopt;
    return system_clock::time_point(seconds(status->st_mtim.tv_sec) + nanoseconds(status->st_mtim.tv_nsec));
}

int64_t FreeSpace(const std::string& path) {
    std::error_code error;
    const fs::space_info space = fs::space(path, error);
    CheckIo(error.value(), "measure", path);
    return static_cast<int64_t>(space.available);
}

std::string ReadFile(const std::string& path) {
    FileReader reader(path);
    // The size is only a hint (the system's own files report 0), so ask for one byte more to see the end.
    std::string bytes(reader.Size() + 1, '\0');
    size_t filled = 0;
    while ((filled += reader.Read(&bytes[filled], bytes.size() - filled)) == bytes.size())
        bytes.resize(2 * filled + 4096);
    bytes.resize(filled);
    return bytes;
}

std::optional<std::string> TryReadFile(const std::string& path) {
    if (!FileExists(path)) return std::nullopt;
    try {
        return ReadFile(path);
    } catch (const IoError&) {
        return std::nullopt;
    }
}

std::string ReadTextFile(const std::string& path) { return DecodeText(ReadFile(path)); }

void ReplaceFile(const std::string& path, std::string_view bytes, Flush flush) {
    StagedFile file(path);
    file.Write(bytes, flush);
    file.Commit(flush);
}

void WriteFile(const std::string& path, std::string_view bytes) {
    WriteInPlace(path, bytes, FileWriter::Mode::Truncate);
}

void AppendFile(const std::string& path, std::string_view bytes) {
    WriteInPlace(path, bytes, FileWriter::Mode::Append);
}

void CopyFile(const std::string& from, const std::string& to, Flush flush) {
    FileReader source(from);
    StagedFile target(to);
    for (auto chunk = source.ReadChunk(); !chunk.empty(); chunk = source.ReadChunk()) target.Write(chunk);
    if (const auto status = StatusOf(from)) {
        // Not every file system can set times, and the copy is good without them.
        const timespec times[] = {status->st_atim, status->st_mtim};
        utimensat(AT_FDCWD, target.TemporaryPath().c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    target.Commit(flush);
}

void MoveFile(const std::string& from, const std::string& to) { Move(from, to, &Rename); }

void MoveTemporary(const std::string& temporary, const std::string& to) { Move(temporary, to, &Exchange); }

void DeleteFile(const std::string& path) { CheckIo(Unlink(path), "delete", path); }

bool TryDeleteFile(const std::string& path) { return Unlink(path) == 0; }

void CreateFolder(const std::string& path) {
    if (path.empty() || FolderExists(path)) return;
    CreateFolder(fs::path(path).parent_path());
    const auto make = [&] {
        return Attempt(FileOperation::CreateFolder, path, [&] {
            const detail::Place place(path);
            if (place.Error() != 0) {
                errno = place.Error();
                return -1;
            }
            return mkdirat(place.Folder(), place.Name(), 0777);
        });
    };
    int error = make();
    // Inside the guarded folder, a link or a file where the folder belongs goes.
    if (error == EEXIST && !FolderExists(path) && detail::ClearWayToFolder(path)) error = make();
    // Another thread may have made it meanwhile.
    if (error != EEXIST || !FolderExists(path)) CheckIo(error, "create the folder", path);
}

void DeleteFolder(const std::string& path) {
    // With a closing slash the system would look through a link.
    if (const std::string name(TrimEnd(path, "/")); IsLink(name)) {
        if (FolderExists(path) || detail::Place(name).IsGuarded()) DeleteFile(name);
        return;
    }
    if (!FolderExists(path)) return;
    for (const auto& file : ListFiles(path)) DeleteFile(file);
    for (const auto& folder : ListFolders(path)) DeleteFolder(folder);
    CheckIo(Attempt(FileOperation::DeleteFolder, path, [&] { return rmdir(path.c_str()); }), "delete the folder", path);
}

std::vector<std::string> ListFiles(const std::string& folder, Depth depth) { return List(folder, depth, false); }

std::vector<std::string> ListFolders(const std::string& folder, Depth depth) { return List(folder, depth, true); }

void SyncFolder(const std::string& folder) { SyncWith(fsync, folder); }

void SyncFileSystem(const std::string& folder) { SyncWith(syncfs, folder); }

}  // namespace base
