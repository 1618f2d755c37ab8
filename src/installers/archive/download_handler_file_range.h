#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/event.h"
#include "engine/net/download_handler.h"
#include "engine/net/web_request.h"

namespace lumbra {

/// Asks for the part of a file that is not on the disk yet, and appends it block by block.
///
/// Only the continuation of the file is appended. When the server sends the whole after all, the file starts afresh;
/// any other answer is refused. Main thread only.
class DownloadHandlerFileRange final : public engine::net::DownloadHandler {
public:
    /// The length of the answer is known.
    base::Event<> StartDownloadEvent;
    /// After every block: the bytes now in the file, and bytes a second.
    base::Event<uint64_t, float> DownloadedSizeUpdateEvent;

    /// The size of the whole file, if the caller knows it. A shorter "whole" is then taken for an error page.
    uint64_t expectedSize = 0;

    /// Opens the file and sets the range of the request, to which the caller then attaches it. Throws IoError.
    DownloadHandlerFileRange(std::string path, engine::net::WebRequest request);

    /// In KiB a second, cut to two decimals.
    [[nodiscard]] float Speed() const;
    /// Of the whole file; 0 until the server has announced it.
    [[nodiscard]] uint64_t FileSize() const { return TotalFileSize; }
    [[nodiscard]] float DownloadProgress() const { return GetProgress(); }
    [[nodiscard]] static std::string GetFileDirectory(std::string_view path);

    /// These close the file, as the destructor does. Blocks that still come are refused.
    void Clean();
    void Dispose() { Clean(); }
    void ManualDispose() { Clean(); }

    void ReceiveContentLengthHeader(uint64_t length);
    bool ReceiveData(std::string_view data);
    void CompleteContent();
    [[nodiscard]] float GetProgress() const;
    /// No body is held in memory.
    [[nodiscard]] std::optional<std::string> GetData() const;
    [[nodiscard]] std::optional<std::string> GetText() const { return std::nullopt; }

    bool OnHead(const engine::net::ResponseHead& head) override;
    bool OnBlock(std::string_view block) override { return ReceiveData(block); }
    void OnComplete() override { CompleteContent(); }

private:
    void TakeSample();

    std::string Path;
    /// Absent once it is closed, or the answer is not for it.
    std::optional<base::FileWriter> FileStream;
    engine::net::WebRequest engineWebRequest;
    uint64_t LocalFileSize = 0;
    uint64_t TotalFileSize = 0;
    uint64_t CurFileSize = 0;
    double LastTime = 0;
    uint64_t LastDataSize = 0;
    float DownloadSpeed = 0;
};

}  // namespace lumbra
