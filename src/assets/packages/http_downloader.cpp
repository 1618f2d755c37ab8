#include "assets/packages/http_downloader.h"

#include <algorithm>
#include <cmath>

#include "assets/parent_folder.h"
#include "base/crypto/digest.h"
#include "base/scope_guard.h"
#include "engine/async/pool.h"
#include "engine/async/waits.h"
#include "engine/loop/console.h"
#include "engine/loop/time.h"
#include "framework/empty.h"
#include "framework/net/body_floor.h"
#include "framework/net/http_request.h"
#include "framework/timing/invocation.h"

namespace lumbra {
namespace {

/// So many wrong copies of one file count as a failure of the mirror.
constexpr int kMostMismatches = 3;

/// Gives false, and writes nothing, when the bytes are not the expected ones. Throws IoError.
bool CheckAndWrite(const std::string& path, const std::string& bytes, const std::string& md5) {
    if (!md5.empty() && md5 != base::Md5Hex(bytes)) return false;
    RequireParentFolder(path);
    base::ReplaceFile(path, bytes);
    return true;
}

}  // namespace

HttpDownloader::HttpDownloader(const HttpConfig& config) : _localPath(config.localPath) {
    for (std::string& uri : config.remoteUris) {
        if (!uri.starts_with("http")) uri.insert(0, "http://");
        _remoteUris.push_back(uri);
    }
    base::CreateFolder(_localPath);
    engine::net::Network::AddCertificateCheck(HttpRequest::CertificateValidation);
}

HttpDownloader::~HttpDownloader() {
    engine::net::Network::RemoveCertificateCheck(HttpRequest::CertificateValidation);
    if (!_host) return;
    if (_isRunning) _host->StopAllRoutines();
    engine::Destroy(&_host->Owner());
}

std::optional<std::string> HttpDownloader::GetRemoteUri() const {
    if (Safe::IsOutOfRange(_remoteUris, _remoteUriIndex)) return std::nullopt;
    return _remoteUris[_remoteUriIndex];
}

bool HttpDownloader::SelectAlternativeRemoteUri() {
    _mismatches.clear();
    const bool hasNext = _remoteUriIndex + 1 < std::ssize(_remoteUris);
    _remoteUriIndex = hasNext ? _remoteUriIndex + 1 : 0;
    return hasNext;
}

std::string HttpDownloader::UrlOf(const FileInfo& file) const {
    return GetRemoteUri().value_or("") + "/" + file.version + "/" + file.name;
}

int64_t HttpDownloader::GetDownloadQueueFileSize() {
    int64_t size = 0;
    for (const FileInfo& file : _fileQueue) {
        if (base::IsInsideFolder(file.name)) size += HttpRequest::GetFileSize(UrlOf(file));
    }
    return size;
}

void HttpDownloader::Start() {
    DownloaderBase::Start();
    if (_isRunning) return;
    if (_fileQueue.empty()) return onGetAllFiles();

    if (!_host) _host = engine::SceneObject::Create()->AddComponent<Framework::Empty>();
    _host->StartRoutine(Download(++_lastRun));
}

void HttpDownloader::Stop() {
    const auto pin = Pin();
    DownloaderBase::Stop();
    EndRun(_lastRun);
    if (const auto host = std::exchange(_host, nullptr)) {
        host->StopAllRoutines();
        engine::Destroy(&host->Owner());
    }
}

engine::Task<> HttpDownloader::Download(int run) {
    _isRunning = true;
    const base::ScopeGuard end([this, run] { EndRun(run); });
    _startTime = engine::Time::Unscaled();
    _invokeID = Invocation::InvokeRepeating(base::Bind<&HttpDownloader::CalcSpeed>(this), 0, 1);

    std::vector<std::string> errors;
    while (!_fileQueue.empty()) {
        FileInfo file = std::move(_fileQueue.front());
        _fileQueue.pop_front();
        if (!base::IsInsideFolder(file.name)) {
            errors.push_back(file.name + ":The name lies outside the download folder");
        } else if (Failure failure = co_await Fetch(std::move(file))) {
            errors.push_back(*std::move(failure));
            break;
        }
    }
    EndRun(run);
    if (!errors.empty()) onError(base::Join(errors, "\n"));
}

engine::Task<HttpDownloader::Failure> HttpDownloader::Fetch(FileInfo file) {
    const std::string url = UrlOf(file);
    if (debugable) engine::Console::Log(url);
    _currentDownloadedBytes = 0;
    auto request = engine::net::WebRequest::Get(url);
    const BodyLimit limit{static_cast<int64_t>(file.size), ceiling};
    limit.On(request);
    WithBodyFloor(request);
    _request = request;
    co_await request;
    if (!request.Succeeded()) co_return RetryOnNextMirror(std::move(file), url + ":" + limit.ErrorOf(request));

    const uint64_t size = request.Body().size();
    bool isWritten = false;
    try {
        isWritten =
            co_await engine::RunOnPool([path = base::JoinPath(_localPath, file.name), bytes = request.TakeBody(),
                                        md5 = file.md5] { return CheckAndWrite(path, bytes, md5); });
    } catch (const base::IoError& error) {
        _fileQueue.push_back(std::move(file));
        co_return url + ":" + error.what();
    }
    _request.reset();
    if (!isWritten) co_return RetryMismatch(std::move(file), url);

    _downloadedBytes += size;
    _currentDownloadedBytes = 0;
    _lastDownloadedFile = file.name;
    onGetFile();
    co_await engine::NextFrame();
    co_return std::nullopt;
}

HttpDownloader::Failure HttpDownloader::RetryOnNextMirror(FileInfo file, std::string error) {
    _fileQueue.push_back(std::move(file));
    if (SelectAlternativeRemoteUri()) return std::nullopt;
    return error;
}

HttpDownloader::Failure HttpDownloader::RetryMismatch(FileInfo file, const std::string& url) {
    if (++_mismatches[url] >= kMostMismatches) return RetryOnNextMirror(std::move(file), url + ":MD5 mismatch");
    _fileQueue.push_back(std::move(file));
    return std::nullopt;
}

void HttpDownloader::EndRun(int run) {
    if (run != _lastRun || !_isRunning) return;
    _isRunning = false;
    _request.reset();
    Invocation::Cancel(_invokeID);
    ResetSpeed();
}

void HttpDownloader::ResetSpeed() { _downloadedBytes = _speed = _currentDownloadedBytes = 0; }

void HttpDownloader::CalcSpeed() {
    _currentDownloadedBytes = _request ? _request->ReceivedBytes() : 0;
    const double elapsed = std::max(std::ceil(engine::Time::Unscaled() - _startTime), 1.0);
    _speed = (_downloadedBytes + _currentDownloadedBytes) / static_cast<uint64_t>(elapsed);
}

}  // namespace lumbra
