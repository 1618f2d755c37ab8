#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "base/callback.h"

namespace lumbra {

/// A queue of package files to fetch, with its callbacks and counters. Main thread only.
class DownloaderBase : public base::Object {
public:
    struct FileInfo {
        std::string name;
        /// The file's folder on the mirrors.
        std::string version;
        /// In lower case. Empty for no check.
        std::string md5;
        /// In bytes; 0 where it is not known. A longer body is refused.
        uint64_t size = 0;
    };

    /// After each file is written.
    base::Callback<void()> onGetFile;
    /// Only when `Start` finds the queue empty: a finished run does not call it.
    base::Callback<void()> onGetAllFiles;
    /// The run has ended by then.
    base::Callback<void(const std::string&)> onError;

    [[nodiscard]] virtual int64_t GetDownloadQueueFileSize() { return 0; }
    virtual void AddToDownloadQueue(std::string name, std::string version, std::string md5, uint64_t size = 0) {
        _fileQueue.push_back({std::move(name), std::move(version), std::move(md5), size});
    }
    virtual void Start() { _total = remain(); }
    /// Empties the queue and drops the callbacks.
    virtual void Stop() {
        _fileQueue.clear();
        onError = nullptr;
        onGetFile = nullptr;
        onGetAllFiles = nullptr;
    }

    /// The file being fetched is not among them.
    [[nodiscard]] int32_t remain() const { return static_cast<int32_t>(_fileQueue.size()); }
    /// How many were queued at the last `Start`.
    [[nodiscard]] int32_t total() const { return _total; }
    [[nodiscard]] const std::string& lastDownloadedFile() const { return _lastDownloadedFile; }

    // These are 0 outside a run: the bytes of the request in progress, those of finished files, and bytes a second.
    [[nodiscard]] uint64_t currentDownloadedBytes() const { return _currentDownloadedBytes; }
    [[nodiscard]] uint64_t downloadedBytes() const { return _downloadedBytes; }
    [[nodiscard]] uint64_t speed() const { return _speed; }

protected:
    uint64_t _currentDownloadedBytes = 0;
    uint64_t _downloadedBytes = 0;
    uint64_t _speed = 0;
    int32_t _total = 0;
    std::string _lastDownloadedFile;
    std::deque<FileInfo> _fileQueue;
};

}  // namespace lumbra
