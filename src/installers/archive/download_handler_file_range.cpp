#include "installers/archive/download_handler_file_range.h"

#include <cmath>

#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/text/format.h"
#include "engine/loop/console.h"
#include "engine/loop/time.h"
#include "framework/files/unix_path.h"

namespace lumbra {

DownloadHandlerFileRange::DownloadHandlerFileRange(std::string path, engine::net::WebRequest request)
    : Path(std::move(path)), engineWebRequest(std::move(request)) {
    FileStream.emplace(Path, base::FileWriter::Mode::Append);
    CurFileSize = LocalFileSize = base::FileSize(Path).value_or(0);
    engineWebRequest.SetHeader("Range", base::Format("bytes={0}-", LocalFileSize));
}

float DownloadHandlerFileRange::Speed() const { return std::trunc(DownloadSpeed / 1024 * 100) / 100; }

std::string DownloadHandlerFileRange::GetFileDirectory(std::string_view path) {
    return base::FolderOf(UnixPath::ToUnixPath(path));
}

void DownloadHandlerFileRange::Clean() {
    DownloadSpeed = 0;
    FileStream.reset();
}

bool DownloadHandlerFileRange::OnHead(const engine::net::ResponseHead& head) {
    const engine::net::RangeAnswer answer = engine::net::JudgeRangeAnswer(head, LocalFileSize);
    const bool isRest = answer == engine::net::RangeAnswer::Rest;
    const bool isWhole =
        answer == engine::net::RangeAnswer::Whole && head.length.value_or(expectedSize) >= expectedSize;
    if (!FileStream || !(isRest || isWhole)) {
        Clean();
        // An error page is refused, and logged, at its first block.
        return !head.IsSuccess();
    }
    if (isWhole) {
        FileStream.emplace(Path, base::FileWriter::Mode::Truncate);
        CurFileSize = LocalFileSize = 0;
    }
    TakeSample();
    if (head.length) ReceiveContentLengthHeader(*head.length);
    return true;
}

void DownloadHandlerFileRange::ReceiveContentLengthHeader(uint64_t length) {
    TotalFileSize = LocalFileSize + length;
    TakeSample();
    StartDownloadEvent.Raise();
}

bool DownloadHandlerFileRange::ReceiveData(std::string_view data) {
    if (data.empty() || !FileStream) {
        engine::Console::Log(
            base::Format("[Download] ReceiveData return false: data: {0} length: {1} responseCode: {2}", !data.empty(),
                         data.size(), engineWebRequest.Status()));
        return false;
    }
    FileStream->Write(data);
    CurFileSize += data.size();
    if (const double elapsed = engine::Time::Scaled() - LastTime; elapsed >= 1) {
        DownloadSpeed = static_cast<float>(static_cast<double>(CurFileSize - LastDataSize) / elapsed);
        TakeSample();
    }
    DownloadedSizeUpdateEvent.Raise(CurFileSize, DownloadSpeed);
    return true;
}

void DownloadHandlerFileRange::CompleteContent() {
    // A late write error shows only here, and fails the request.
    if (FileStream) FileStream->Close();
    Clean();
}

float DownloadHandlerFileRange::GetProgress() const {
    return TotalFileSize == 0 ? 0 : static_cast<float>(CurFileSize) / static_cast<float>(TotalFileSize);
}

std::optional<std::string> DownloadHandlerFileRange::GetData() const {
    engine::Console::Log("[Download] GetData()");
    return std::nullopt;
}

void DownloadHandlerFileRange::TakeSample() {
    LastTime = engine::Time::Scaled();
    LastDataSize = CurFileSize;
}

}  // namespace lumbra
