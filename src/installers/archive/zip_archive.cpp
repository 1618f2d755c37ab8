#include "installers/archive/zip_archive.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <optional>

#include <zip.h>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "framework/files/unix_path.h"

namespace lumbra {
namespace {

using Archive = std::unique_ptr<zip_t, void (*)(zip_t*)>;

constexpr int kBestCompression = 9;

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
    throw base::IoError("Zip archive \"" + path + "\": " + reason);
}

Archive Open(const std::string& path, int flags) {
    int code = 0;
    Archive archive(zip_open(path.c_str(), flags, &code), zip_discard);
    if (archive) return archive;
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    Fail(path, reason);
}

/// Feeds one file to the library, which pulls the bytes while the archive is being closed.
class Feed {
public:
    /// An exception cannot pass through the library, so it waits in `failure`.
    Feed(const ZipSource& file, size_t blockSize, const BlockListener& onBlock, std::exception_ptr& failure)
        : _file(file), _blockSize(blockSize), _onBlock(onBlock), _failure(failure) {}

    static zip_int64_t Serve(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command) {
        auto& feed = *static_cast<Feed*>(self);
        try {
            return feed.Obey(command, data, length);
        } catch (...) {
            feed._failure = std::current_exception();
            return -1;
        }
    }

private:
    zip_int64_t Obey(zip_source_cmd_t command, void* data, zip_uint64_t length) {
        switch (command) {
            case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_READABLE;
            case ZIP_SOURCE_STAT: return Describe(*static_cast<zip_stat_t*>(data));
            case ZIP_SOURCE_OPEN: _reader.emplace(_file.path); return 0;
            case ZIP_SOURCE_READ: return Read(static_cast<char*>(data), length);
            case ZIP_SOURCE_CLOSE:
                _reader.reset();
                std::string().swap(_block);
                return 0;
            case ZIP_SOURCE_ERROR:
                static_cast<int*>(data)[0] = ZIP_ER_READ;
                static_cast<int*>(data)[1] = 0;
                return 2 * sizeof(int);
            default: return 0;
        }
    }

    zip_int64_t Describe(zip_stat_t& stat) const {
        zip_stat_init(&stat);
        stat.size = _file.size;
        stat.valid = ZIP_STAT_SIZE;
        if (const auto time = base::LastWriteTime(_file.path)) {
            stat.mtime = std::chrono::system_clock::to_time_t(*time);
            stat.valid |= ZIP_STAT_MTIME;
        }
        return sizeof stat;
    }

    zip_int64_t Read(char* buffer, size_t size) {
        if (_taken == _block.size()) {
            _block.resize(_blockSize);
            _block.resize(_reader->Read(_block.data(), _block.size()));
            _taken = 0;
        }
        const size_t count = _block.copy(buffer, size, _taken);
        _taken += count;
        if (count > 0 && _taken == _block.size()) _onBlock(_block.size());
        return static_cast<zip_int64_t>(count);
    }

    const ZipSource& _file;
    size_t _blockSize;
    const BlockListener& _onBlock;
    std::exception_ptr& _failure;
    std::optional<base::FileReader> _reader;
    std::string _block;
    size_t _taken = 0;
};

bool AddEntry(zip_t* archive, const std::string& name, Feed& feed) {
    zip_source_t* source = zip_source_function(archive, &Feed::Serve, &feed);
    const zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_GUESS) : -1;
    if (index < 0) zip_source_free(source);
    return index >= 0 && zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, kBestCompression) == 0;
}

}  // namespace

ZipReader::ZipReader(std::string path, std::string destinationFolder, size_t blockSize)
    : _path(std::move(path)),
      _folder(std::move(destinationFolder)),
      _block(blockSize, '\0'),
      _archive(Open(_path, ZIP_RDONLY)),
      _size(base::FileSize(_path).value_or(0)) {}

bool ZipReader::ExtractNextFile(const BlockListener& onBlock) {
    while (_next < zip_get_num_entries(_archive.get(), 0)) {
        const int64_t index = _next++;
        const char* stored = zip_get_name(_archive.get(), index, ZIP_FL_ENC_GUESS);
        if (!stored) Fail(_path, zip_strerror(_archive.get()));
        const std::string name = UnixPath::ToUnixPath(stored);
        if (name == "./") continue;
        if (!base::IsInsideFolder(name)) Fail(_path, "the entry \"" + name + "\" lies outside the destination folder");

        const std::string target = base::JoinPath(_folder, name);
        if (!name.ends_with('/')) {
            Copy(index, target, onBlock);
            return true;
        }
        base::CreateFolder(target);
    }
    return false;
}

void ZipReader::Copy(int64_t index, const std::string& target, const BlockListener& onBlock) {
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> entry(zip_fopen_index(_archive.get(), index, 0),
                                                                  zip_fclose);
    if (!entry) Fail(_path, zip_strerror(_archive.get()));
    base::StagedFile file(target);
    // The checksum is tested by the read that finds the end.
    while (const zip_int64_t count = zip_fread(entry.get(), _block.data(), _block.size())) {
        if (count < 0) Fail(_path, zip_file_strerror(entry.get()));
        file.Write(std::string_view(_block).substr(0, count));
        _written += count;
        onBlock(count);
    }
    file.Commit(base::Flush::Deferred);
}

void ZipReader::Finish() {
    _archive.reset();
    if (base::FolderExists(_folder)) base::SyncFileSystem(_folder);
}

void WriteZip(const std::string& path, const std::vector<ZipSource>& files, size_t blockSize,
              const BlockListener& onBlock) {
    // The library writes no archive without entries. Such a one is a bare end record.
    if (files.empty()) return base::ReplaceFile(path, "PK\5\6" + std::string(18, '\0'));

    base::CreateFolder(base::FolderOf(base::FullPath(path)));
    std::exception_ptr failure;
    std::deque<Feed> feeds;
    Archive archive = Open(path, ZIP_CREATE | ZIP_TRUNCATE);
    const bool isWritten =
        std::ranges::all_of(files,
                            [&](const ZipSource& file) {
                                return AddEntry(archive.get(), file.entryName,
                                                feeds.emplace_back(file, blockSize, onBlock, failure));
                            }) &&
        zip_close(archive.get()) == 0;
    if (isWritten) {
        // Closing has freed it.
        std::ignore = archive.release();
        return;
    }
    if (failure) std::rethrow_exception(failure);
    Fail(path, zip_strerror(archive.get()));
}

}  // namespace lumbra
