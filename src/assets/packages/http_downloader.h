#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "assets/packages/downloader_base.h"
#include "engine/net/web_request.h"
#include "engine/scene/component.h"
#include "framework/net/body_ceiling.h"

namespace lumbra {

struct HttpConfig {
    /// The caller's list of mirrors, in order of preference. The downloader completes the addresses in it and keeps a
    /// copy.
    std::span<std::string> remoteUris;
    /// The folder that receives the files. No sub-folders are made in it.
    std::string localPath;
};

/// Fetches the queue one file at a time, checks each against its MD5, and moves to the next mirror when one fails.
///
/// A file that fails goes back to the end of the queue, so after `onError` a new `Start` tries it again. A name that
/// would leave the folder is dropped, and reported through `onError` when the run ends. A scene change ends a run.
/// Hold the downloader in a shared pointer: a run then keeps it alive, and its callbacks may drop it.
class HttpDownloader : public DownloaderBase {
public:
    /// Logs every request's address.
    static inline bool debugable = false;

    /// What a file of no known size may hold: it is checked whole, in memory. One past it fails on its mirror.
    const BodyCeiling* ceiling = &fileCeiling;

    /// Throws IoError when the folder cannot be made.
    explicit HttpDownloader(const HttpConfig& config);
    HttpDownloader(const HttpDownloader&) = delete;
    HttpDownloader& operator=(const HttpDownloader&) = delete;
    ~HttpDownloader() override;

    /// The current mirror, which is kept from run to run.
    [[nodiscard]] std::optional<std::string> GetRemoteUri() const;
    /// After the last mirror it goes back to the first, and gives false.
    bool SelectAlternativeRemoteUri();

    /// Blocks for one request for each file, and throws when one fails.
    [[nodiscard]] int64_t GetDownloadQueueFileSize() override;

    /// During a run it only updates the total.
    void Start() override;
    void Stop() override;
    [[nodiscard]] bool isRunning() const { return _isRunning; }

    void ResetSpeed();
    /// The sample that a run takes every second.
    void CalcSpeed();

private:
    /// What ends the run, if anything does.
    using Failure = std::optional<std::string>;

    engine::Task<> Download(int run);
    engine::Task<Failure> Fetch(FileInfo file);
    Failure RetryOnNextMirror(FileInfo file, std::string error);
    Failure RetryMismatch(FileInfo file, const std::string& url);
    [[nodiscard]] std::string UrlOf(const FileInfo& file) const;
    /// Does nothing for a run that has ended already.
    void EndRun(int run);

    std::vector<std::string> _remoteUris;
    std::string _localPath;
    int32_t _remoteUriIndex = 0;
    /// On the current mirror, by address.
    std::map<std::string, int> _mismatches;

    base::Handle<engine::Component> _host;
    /// Runs are numbered, because a callback may start the next while the last one's routine is still unwinding.
    int _lastRun = 0;
    bool _isRunning = false;

    /// Absent between requests.
    std::optional<engine::net::WebRequest> _request;
    uint32_t _invokeID = 0;
    double _startTime = 0;
};

}  // namespace lumbra
