#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/task.h"
#include "engine/net/web_request.h"
#include "framework/empty.h"

namespace lumbra {

/// Hands a downloader its addresses and takes the results.
class IStrategy {
public:
    virtual ~IStrategy() = default;

    virtual void PreDownload() = 0;
    /// The next address; empty when there are no more.
    virtual std::string MoveNext() = 0;
    virtual void PostDownload() = 0;

    /// The body of an address.
    virtual void OnSuccess(const std::string& data) = 0;
    /// The path of a downloaded file, from a downloader that makes files.
    virtual void OnSuccessFile(const std::string& /*file*/) {}
    virtual void OnError(const std::string& error) = 0;
};

class IDownloader {
public:
    virtual ~IDownloader() = default;

    /// The bytes received during the last second.
    [[nodiscard]] virtual uint64_t speed() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
};

/// Downloads a strategy's addresses into memory, one at a time, and tries none twice. It runs on an object of the
/// active scene, so a scene change ends it. Main thread only.
class WebRequestDownloader : public base::Object, public IDownloader {
public:
    explicit WebRequestDownloader(std::shared_ptr<IStrategy> strategy);
    ~WebRequestDownloader() override;

    /// Takes the place of a run that is still going.
    void Start() override;
    /// The strategy hears nothing more, not even `PostDownload`.
    void Stop() override;

    [[nodiscard]] uint64_t speed() const override { return _speed; }
    /// Of the finished requests, and of the one in flight at the last sample.
    [[nodiscard]] uint64_t downloadedBytes() const { return _downloadedBytes; }
    [[nodiscard]] uint64_t currentDownloadedBytes() const { return _currentDownloadedBytes; }

    void ResetSpeed();
    /// Takes a sample. A timer calls it once a second during a run.
    void CalcSpeed();

private:
    /// Nobody would read the rest of a body that is still arriving.
    void DropRequest();
    void EndRun();
    engine::Task<> Run(std::shared_ptr<IStrategy> strategy);

    std::shared_ptr<IStrategy> _strategy;
    base::Handle<Framework::Empty> _empty;
    /// Its end tells a run that the strategy has stopped, restarted or destroyed the downloader from inside a call.
    std::shared_ptr<bool> _run;
    std::optional<engine::net::WebRequest> _request;
    uint64_t _currentDownloadedBytes = 0;
    uint64_t _downloadedBytes = 0;
    uint64_t _lastDownloadedBytes = 0;
    uint64_t _speed = 0;
};

/// The platform's web client and the engine's requests are one and the same here, and so are their downloaders.
class WebClientDownloader : public WebRequestDownloader {
public:
    using WebRequestDownloader::WebRequestDownloader;
};

}  // namespace lumbra
