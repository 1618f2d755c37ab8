#pragma once

#include <optional>
#include <string>

#include "engine/net/http_client.h"
#include "engine/scene/component.h"
#include "framework/net/body_ceiling.h"
#include "patch/transfer/write.h"

// The two ways in which the task-based managers bring one URL into one file. Main thread only.

namespace lumbra::PatchDownloader {

/// Makes an engine web request awaitable. Its routines run on the example manager's host.
class WebRequestTaskWrapper {
public:
    struct Result {
        bool success = false;
        std::optional<std::string> error;
    };

    /// Binds to the host as it is now. Without one, every download fails.
    WebRequestTaskWrapper();

    /// The request has no time-out. A body that `check` refuses is not written, nor one past `limit`.
    Task<Result> DownloadFileAsync(std::string url, std::string localPath, engine::CancelToken token = {},
                                   BodyCheck check = nullptr, BodyLimit limit = {}) const;

private:
    static Task<> DownloadFileCoroutine(engine::net::WebRequest request, std::string localPath, BodyCheck check,
                                        BodyLimit limit, engine::Completion<Result> completion);

    Handle<engine::Component> _host;
};

/// A manager's HTTP client: ten minutes for each request to go without a byte, and its own name.
class FileClient {
public:
    struct Answer {
        int status = 0;

        [[nodiscard]] bool IsSuccess() const { return status >= 200 && status <= 299; }
    };

    explicit FileClient(std::string userAgent)
        : _client{.timeout = 0, .defaultHeaders = {{"User-Agent", std::move(userAgent)}}} {}

    /// Both throw when no whole answer comes, a body past `limit` too. The first drops the body; the second writes
    /// that of a success, and throws IoError when `check` refuses it or the write fails.
    Task<Answer> Get(std::string url, engine::CancelToken token, BodyLimit limit = {}) const;
    Task<Answer> GetToFile(std::string url, std::string path, engine::CancelToken token, BodyCheck check = nullptr,
                           BodyLimit limit = {}) const;

private:
    Task<engine::net::WebRequest> Perform(std::string url, engine::CancelToken token, BodyLimit limit) const;

    engine::net::HttpClient _client;
};

}  // namespace lumbra::PatchDownloader
