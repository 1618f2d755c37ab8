#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Files read or written piece by piece. Every failure is an IoError. Each object is for one thread at a time.

namespace base {

/// When replaced contents must have reached the disk.
enum class Flush : uint8_t {
    /// Before the call returns.
    Durable,
    /// By a later `SyncFileSystem`, which serves a whole batch. A kill still leaves the old file or the new.
    Deferred,
    /// When the system likes, for a record that a newer one soon replaces: a large write does not set the disk to work
    /// at once, and the file takes the old one's place without the early write that a rename over it brings. A kill
    /// still leaves the old file or the new.
    Lazy,
};

/// An open file to read from.
class FileReader {
public:
    explicit FileReader(std::string path);
    FileReader(FileReader&& other) noexcept;
    FileReader& operator=(FileReader&&) = delete;
    ~FileReader();

    [[nodiscard]] int64_t Size() const;
    void Seek(int64_t offset);

    /// Fills the buffer unless the file ends first. Gives the count of bytes read.
    size_t Read(char* buffer, size_t size);

    /// The next piece of the file, valid until the next call; empty at the end.
    [[nodiscard]] std::string_view ReadChunk();

private:
    std::string _path;
    std::string _chunk;
    int _descriptor;
};

/// An open file to write to, in place and unbuffered. Missing folders are made.
class FileWriter {
public:
    enum class Mode : uint8_t { Truncate, Append, CreateNew };

    explicit FileWriter(std::string path, Mode mode = Mode::Truncate);
    FileWriter(FileWriter&& other) noexcept;
    FileWriter& operator=(FileWriter&&) = delete;
    ~FileWriter();

    [[nodiscard]] const std::string& Path() const { return _path; }

    /// A large write sets the disk to work at once, unless the file's flush is `Lazy`.
    void Write(std::string_view bytes, Flush flush = Flush::Deferred);
    /// Returns once what was written is on the disk.
    void Sync();
    /// Reports the late errors that the destructor cannot.
    void Close();

private:
    friend class NewFile;

    FileWriter(std::string path, int descriptor) : _path(std::move(path)), _descriptor(descriptor) {}

    std::string _path;
    int _descriptor = -1;
};

/// The next contents of a file, gathered under a temporary name beside it. The file itself is untouched until
/// `Commit`; without one the temporary is removed.
class StagedFile {
public:
    explicit StagedFile(std::string path);
    /// Under a name of the caller's, which stays without a `Commit`, so that a later one can go on with it: in `Append`
    /// mode after what it holds.
    StagedFile(std::string path, std::string temporaryPath, FileWriter::Mode mode);
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    [[nodiscard]] const std::string& TemporaryPath() const { return _writer.Path(); }

    void Write(std::string_view bytes, Flush flush = Flush::Deferred) { _writer.Write(bytes, flush); }
    void Commit(Flush flush = Flush::Durable);
    /// Closes and removes the temporary, also a kept one.
    void Discard();

private:
    std::string _path;
    FileWriter _writer;
    bool _isKept = false;
    /// Committed or discarded.
    bool _isSettled = false;
};

/// A file written without a name and given its own by `Commit`: no one, not even the next start after a kill, sees it
/// cut. Without a `Commit` it is gone. Where none stood it costs the folder one entry, where a `StagedFile` costs two
/// and a rename.
class NewFile {
public:
    /// Absent when the system makes no file without a name there. Missing folders are made.
    [[nodiscard]] static std::optional<NewFile> TryCreate(std::string path);

    void Write(std::string_view bytes, Flush flush = Flush::Deferred) { _writer.Write(bytes, flush); }
    /// Replaces what stands at the path as `MoveFile` does. False, with nothing named, when the system would not name
    /// the file.
    [[nodiscard]] bool Commit(Flush flush = Flush::Durable);

private:
    explicit NewFile(FileWriter writer) : _writer(std::move(writer)) {}

    FileWriter _writer;
};

/// Whether the path is that of a `StagedFile`'s temporary.
[[nodiscard]] bool IsTemporaryFile(std::string_view path);

/// Removes the temporaries that killed processes left in a folder and below it. Those of this process stay, so it is
/// safe beside running writes. Never throws; gives the count removed.
int SweepTemporaryFiles(const std::string& folder);

}  // namespace base
