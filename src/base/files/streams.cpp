#include "base/files/streams.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <random>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/exception.h"
#include "base/files/fault_seam.h"
#include "base/files/files.h"
#include "base/files/guard.h"
#include "base/files/paths.h"
#include "base/text/format.h"

namespace base {
namespace {

using detail::Attempt;
using detail::CheckIo;

constexpr std::string_view kTemporaryEnd = ".staged~";
/// Smaller writes reach the disk more cheaply together.
constexpr size_t kLargeWrite = 256 << 10;
/// A streamed body comes in pieces of about half a MiB, each written in one call: in calls of 16 KiB the system spent
/// more on finding and filling pages. A much longer write takes long runs of free memory, which a virtual machine must
/// first get back from its host.
constexpr size_t kWritePiece = 1 << 20;

/// How this process's temporaries begin. Process ids will not do: a container gives every start the same one.
std::string OwnTemporaryStart() {
    static const uint32_t token = std::random_device()();
    return Format(".{0:x8}-{1}-", token, getpid());
}

/// The target's own name is left out, as it may already be as long as a name can be.
std::string TemporaryBeside(const std::string& path) {
    static std::atomic<uint64_t> count;
    return JoinPath(FolderOf(path), Concat(OwnTemporaryStart(), ++count, kTemporaryEnd));
}

int OpenFlags(FileWriter::Mode mode) {
    using enum FileWriter::Mode;
    return O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Append ? O_APPEND : mode == CreateNew ? O_EXCL : O_TRUNC);
}

/// The descriptor and 0, or -1 and the error.
struct Opened {
    int descriptor = -1;
    int error = 0;
};

Opened OpenOnce(const std::string& path, int flags, mode_t mode) {
    const detail::Place place(path);
    if (!place.IsGuarded()) {
        const int descriptor = open(path.c_str(), flags, mode);
        return {descriptor, descriptor < 0 ? errno : 0};
    }
    if (place.Error() != 0) return {-1, place.Error()};
    // A FIFO would hold the open until someone opened its other end.
    const int descriptor = openat(place.Folder(), place.Name(), flags | O_NOFOLLOW | O_NONBLOCK, mode);
    if (descriptor < 0) return {-1, errno};
    struct stat status{};
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) return {descriptor, 0};
    close(descriptor);
    return {-1, S_ISDIR(status.st_mode) ? EISDIR : ENXIO};
}

/// Opens as `open` does: the descriptor, or -1 and `errno`. Inside the guarded folder only a regular file, reached
/// without a link. What else stands there is cleared away, and then a reader finds the file missing and a writer makes
/// it anew.
int OpenFile(const std::string& path, int flags, mode_t mode = 0) {
    Opened opened = OpenOnce(path, flags, mode);
    if (detail::IsInTheWay(opened.error) && detail::ClearWay(path)) {
        opened = (flags & O_CREAT) == 0 ? Opened{-1, ENOENT} : OpenOnce(path, flags, mode);
    }
    errno = opened.error;
    return opened.descriptor;
}

/// A file without a name in the folder that will hold `path`, as `OpenFile` opens one.
int OpenUnnamedFile(const std::string& path) {
    const auto once = [&]() -> Opened {
        const detail::Place place(path);
        if (!place.IsGuarded()) {
            const std::string folder = FolderOf(path);
            const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
            return {descriptor, descriptor < 0 ? errno : 0};
        }
        if (place.Error() != 0) return {-1, place.Error()};
        const int descriptor = openat(place.Folder(), ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
        return {descriptor, descriptor < 0 ? errno : 0};
    };
    Opened opened = once();
    if (detail::IsInTheWay(opened.error) && detail::ClearWay(path)) opened = once();
    errno = opened.error;
    return opened.descriptor;
}

/// Opens for `path` by `open`, which gives the descriptor, and makes `folder` and tries once more when it is missing.
/// Returns the error, or 0.
int OpenMakingFolder(const std::string& path, const std::string& folder, const auto& open) {
    int error = Attempt(FileOperation::Open, path, open);
    if (error == ENOENT) {
        CreateFolder(folder);
        error = Attempt(FileOperation::Open, path, open);
    }
    return error;
}

/// Set once the system has refused to name a file by its descriptor alone, as older ones do for a process that may not
/// search every folder, and its path among the process's descriptors named it instead.
std::atomic<bool> isDescriptorLinkRefused = false;

/// Names the open file `name` by a link, as a system call does: -1 and `errno` on failure. From the descriptor itself
/// first, which spares the lookup of a path in the process's own folder of descriptors; that path where it is refused.
long LinkOpenFile(int descriptor, const std::string& name) {
    const detail::Place place(name);
    if (place.Error() != 0) {
        errno = place.Error();
        return -1;
    }
    const bool mayRefuse = !isDescriptorLinkRefused.load(std::memory_order_relaxed);
    if (mayRefuse) {
        if (linkat(descriptor, "", place.Folder(), place.Name(), AT_EMPTY_PATH) == 0) return 0;
        if (errno != ENOENT && errno != EPERM) return -1;
    }
    constexpr std::string_view kOwnFolder = "/proc/self/fd/";
    std::array<char, kOwnFolder.size() + 16> own{};
    std::ranges::copy(kOwnFolder, own.begin());
    std::to_chars(own.data() + kOwnFolder.size(), own.data() + own.size() - 1, descriptor);
    const long result = linkat(AT_FDCWD, own.data(), place.Folder(), place.Name(), AT_SYMLINK_FOLLOW);
    // A failure both ways, as where the folder is missing, says nothing about the first way.
    if (result == 0 && mayRefuse) isDescriptorLinkRefused.store(true, std::memory_order_relaxed);
    return result;
}

}  // namespace

FileReader::FileReader(std::string path) : _path(std::move(path)), _descriptor(OpenFile(_path, O_RDONLY | O_CLOEXEC)) {
    if (_descriptor < 0) CheckIo(errno, "open", _path);
}

FileReader::FileReader(FileReader&& other) noexcept
    : _path(std::move(other._path)), _descriptor(std::exchange(other._descriptor, -1)) {}

FileReader::~FileReader() {
    if (_descriptor >= 0) close(_descriptor);
}

int64_t FileReader::Size() const {
    struct stat status{};
    if (fstat(_descriptor, &status) < 0) CheckIo(errno, "measure", _path);
    if (S_ISDIR(status.st_mode)) CheckIo(EISDIR, "read", _path);
    return status.st_size;
}

void FileReader::Seek(int64_t offset) {
    if (lseek(_descriptor, offset, SEEK_SET) < 0) CheckIo(errno, "seek in", _path);
}

size_t FileReader::Read(char* buffer, size_t size) {
    size_t filled = 0;
    while (filled < size) {
        const ssize_t count = read(_descriptor, buffer + filled, size - filled);
        if (count == 0) break;
        if (count > 0) filled += count;
        if (count < 0 && errno != EINTR) CheckIo(errno, "read", _path);
    }
    return filled;
}

std::string_view FileReader::ReadChunk() {
    constexpr size_t kChunkSize = 64 << 10;
    _chunk.resize(kChunkSize);
    return {_chunk.data(), Read(_chunk.data(), _chunk.size())};
}

FileWriter::FileWriter(std::string path, Mode mode) : _path(std::move(path)) {
    const int error =
        OpenMakingFolder(_path, FolderOf(_path), [&] { return _descriptor = OpenFile(_path, OpenFlags(mode), 0666); });
    CheckIo(error, "create", _path);
}

FileWriter::FileWriter(FileWriter&& other) noexcept
    : _path(std::move(other._path)), _descriptor(std::exchange(other._descriptor, -1)) {}

FileWriter::~FileWriter() {
    if (_descriptor >= 0) close(_descriptor);
}

void FileWriter::Write(std::string_view bytes, Flush flush) {
    const bool isLarge = bytes.size() >= kLargeWrite;
    while (!bytes.empty()) {
        ssize_t count = 0;
        const auto call = [&] { return count = write(_descriptor, bytes.data(), std::min(bytes.size(), kWritePiece)); };
        CheckIo(Attempt(FileOperation::Write, _path, call), "write", _path);
        bytes.remove_prefix(count);
    }
    // Sets the disk to work now, so that a later flush has little left to wait for. That flush still gets any error.
    if (isLarge && flush != Flush::Lazy) sync_file_range(_descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
}

void FileWriter::Sync() {
    CheckIo(Attempt(FileOperation::Sync, _path, [&] { return fdatasync(_descriptor); }), "flush", _path);
}

void FileWriter::Close() {
    if (_descriptor < 0) return;
    // An interrupted close has still closed the file, and must not be repeated.
    const auto call = [&] { return close(std::exchange(_descriptor, -1)) < 0 && errno != EINTR ? -1 : 0; };
    CheckIo(Attempt(FileOperation::Close, _path, call), "close", _path);
}

StagedFile::StagedFile(std::string path)
    : _path(std::move(path)), _writer(TemporaryBeside(_path), FileWriter::Mode::CreateNew) {}

StagedFile::StagedFile(std::string path, std::string temporaryPath, FileWriter::Mode mode)
    : _path(std::move(path)), _writer(std::move(temporaryPath), mode), _isKept(true) {}

StagedFile::~StagedFile() {
    if (!_isSettled && !_isKept) TryDeleteFile(TemporaryPath());
}

void StagedFile::Discard() {
    try {
        _writer.Close();
    } catch (const IoError&) {
        // What it holds goes anyway.
    }
    _isSettled = true;
    TryDeleteFile(TemporaryPath());
}

void StagedFile::Commit(Flush flush) {
    if (flush == Flush::Durable) _writer.Sync();
    _writer.Close();
    // A kept temporary is the caller's, and a later start goes on with what stands under its name. A record that a
    // newer one soon replaces spares the disk; the rest keep the rename, whose early write guards them against a power
    // loss before their batch's flush.
    if (flush == Flush::Lazy && !_isKept) {
        MoveTemporary(TemporaryPath(), _path);
    } else {
        MoveFile(TemporaryPath(), _path);
    }
    _isSettled = true;
    if (flush == Flush::Durable) SyncFolder(FolderOf(_path));
}

std::optional<NewFile> NewFile::TryCreate(std::string path) {
    const std::string folder = FolderOf(path);
    int descriptor = -1;
    const int error = OpenMakingFolder(path, folder, [&] { return descriptor = OpenUnnamedFile(path); });
    // Without support the flag reads as a folder to open for writing, or is refused by the file system.
    if (error == EISDIR || error == EOPNOTSUPP || error == EINVAL) return std::nullopt;
    CheckIo(error, "create", path);
    return NewFile(FileWriter(std::move(path), descriptor));
}

bool NewFile::Commit(Flush flush) {
    if (flush == Flush::Durable) _writer.Sync();
    const auto link = [&](const std::string& name) {
        return Attempt(FileOperation::Rename, name, [&] { return LinkOpenFile(_writer._descriptor, name); });
    };
    const std::string& path = _writer.Path();
    int error = link(path);
    if (error == EEXIST) {
        // Something stands there. The file is named beside it and takes its place in one step.
        const std::string temporary = TemporaryBeside(path);
        error = link(temporary);
        if (error == 0) {
            try {
                flush == Flush::Lazy ? MoveTemporary(temporary, path) : MoveFile(temporary, path);
            } catch (const IoError&) {
                TryDeleteFile(temporary);
                throw;
            }
        }
    }
    // Without the process's own folder of descriptors, or where a rule forbids the link, the file cannot be named.
    if (error == ENOENT || error == EPERM || error == EACCES) return false;
    CheckIo(error, "create", path);
    try {
        _writer.Close();
    } catch (const IoError&) {
        // The bytes may not all have reached the file, which has its name already.
        TryDeleteFile(path);
        throw;
    }
    if (flush == Flush::Durable) SyncFolder(FolderOf(path));
    return true;
}

bool IsTemporaryFile(std::string_view path) {
    return path.ends_with(kTemporaryEnd) && FileNameOf(path).starts_with('.');
}

int SweepTemporaryFiles(const std::string& folder) {
    if (!FolderExists(folder)) return 0;
    const std::string own = OwnTemporaryStart();
    int removed = 0;
    try {
        for (const auto& path : ListFiles(folder, Depth::Recursive)) {
            if (IsTemporaryFile(path) && !FileNameOf(path).starts_with(own) && TryDeleteFile(path)) ++removed;
        }
    } catch (const IoError&) {
        // Leftovers only take up room; the next sweep gets another chance.
        return removed;
    }
    return removed;
}

}  // namespace base
