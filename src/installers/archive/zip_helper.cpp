#include "installers/archive/zip_helper.h"

#include <algorithm>

#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/text/strings.h"
#include "engine/async/pool.h"
#include "installers/archive/zip_archive.h"

namespace lumbra {
namespace {

constexpr size_t kBlockSize = 131072;
constexpr size_t kSteppedBlockSize = 65536;

ZipHelper::ProgressEventArgs Fraction(int64_t part, int64_t whole) {
    return {static_cast<float>(part) / static_cast<float>(whole)};
}

/// Every file below the folder: its own first, then those of each sub-folder in the same way.
std::vector<ZipSource> ListSources(const std::string& rootFolder) {
    std::vector<ZipSource> files;
    for (std::string& path : base::ListFiles(rootFolder, base::Depth::Recursive)) {
        std::string name(base::TrimStart(std::string_view(path).substr(rootFolder.size()), "/"));
        const int64_t size = base::FileSize(path).value_or(0);
        files.push_back({std::move(name), std::move(path), size});
    }
    std::ranges::stable_sort(files, {}, [](const auto& file) { return base::Split(base::FolderOf(file.path), "/"); });
    return files;
}

}  // namespace

void ZipHelper::CompressFolder(const std::string& sourceFolderPath, const std::string& destinationFilePath) {
    CompressDirectory(base::FullPath(sourceFolderPath), base::FullPath(destinationFilePath));
    OnCompressionCompleted();
}

void ZipHelper::CompressDirectory(const std::string& rootFolder, const std::string& archive) {
    std::vector<ZipSource> files = ListSources(rootFolder);
    std::erase_if(files, [&](const ZipSource& file) { return file.path == archive; });

    int64_t totalBytes = 0;
    int64_t processedBytes = 0;
    for (const ZipSource& file : files) totalBytes += file.size;
    WriteZip(archive, files, kBlockSize, [&](size_t length) {
        processedBytes += static_cast<int64_t>(length);
        OnProgressChanged(Fraction(processedBytes, totalBytes));
    });
}

void ZipHelper::DecompressFile(const std::string& zipFilePath, const std::string& destinationFolderPath) {
    ZipReader reader(zipFilePath, destinationFolderPath, kBlockSize);
    const BlockListener report = [&](size_t) { OnProgressChanged(Fraction(reader.BytesWritten(), reader.Size())); };
    while (reader.ExtractNextFile(report)) {
    }
    reader.Finish();
    OnCompressionCompleted();
}

Task<> ZipHelper::DecompressFileAsync(std::string zipFilePath, std::string destinationFolderPath) {
    const auto reader = std::make_shared<ZipReader>(zipFilePath, destinationFolderPath, kSteppedBlockSize);
    // On the pool, so that a large file holds up no frame.
    while (co_await engine::RunOnPool([reader] { return reader->ExtractNextFile(); })) {
        OnProgressChanged(Fraction(reader->BytesWritten(), reader->Size()));
    }
    co_await engine::RunOnPool([reader] { reader->Finish(); });
    OnCompressionCompleted();
}

}  // namespace lumbra
