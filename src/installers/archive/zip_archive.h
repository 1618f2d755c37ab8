#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/callback.h"

struct zip;

// The zip format, block by block. Every failure is an IoError.

namespace lumbra {

/// Hears the length of each block of a file's own bytes, once that has been copied.
using BlockListener = base::Callback<void(size_t length)>;

/// Extracts the entries of an archive, in their order. For one thread at a time.
class ZipReader {
public:
    ZipReader(std::string path, std::string destinationFolder, size_t blockSize);

    /// Of the archive on the disk.
    [[nodiscard]] int64_t Size() const { return _size; }
    [[nodiscard]] int64_t BytesWritten() const { return _written; }

    /// Goes on to the next file, making the folders on the way; false when there is none left. A link becomes a plain
    /// file. An older file of that name is replaced only by an entry that is whole.
    bool ExtractNextFile(const BlockListener& onBlock = nullptr);
    /// Closes the archive, and returns once the files are on the disk.
    void Finish();

private:
    void Copy(int64_t index, const std::string& target, const BlockListener& onBlock);

    std::string _path;
    std::string _folder;
    std::string _block;
    std::unique_ptr<zip, void (*)(zip*)> _archive;
    int64_t _size;
    int64_t _written = 0;
    int64_t _next = 0;
};

struct ZipSource {
    std::string entryName;
    std::string path;
    int64_t size = 0;
};

/// Packs the files as tightly as it can. An older archive is replaced only by a whole one.
void WriteZip(const std::string& path, const std::vector<ZipSource>& files, size_t blockSize,
              const BlockListener& onBlock);

}  // namespace lumbra
