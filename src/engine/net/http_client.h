#pragma once

#include <string>

#include "base/enum_names.h"
#include "base/exception.h"
#include "engine/async/cancel.h"
#include "engine/net/web_request.h"

namespace engine::net {

struct WebError : base::Exception {
    using Exception::Exception;
};

/// A request is `Finished` when a whole answer has come, whatever its status.
enum class RequestState { Initial, Processing, Finished, Error, Aborted, TimedOut };
ENUM_NAMES(RequestState, Initial, Processing, Finished, Error, Aborted, TimedOut)

[[nodiscard]] RequestState StateOf(const WebRequest& request);

/// A face over web requests for callers that judge the status themselves, and want the other failures thrown.
/// The certificate checks and the buffer size are in "engine/net/network.h". Main thread only.
class HttpClient {
public:
    /// An unsent request with the client's time-out and headers. Throws FormatError unless the URL is a web address.
    [[nodiscard]] WebRequest NewRequest(std::string url, Method method = Method::Get) const;

    /// Gives the finished request. Throws FormatError, CancelledError, TimeoutError or WebError.
    Task<WebRequest> Get(std::string url, CancelToken token = {}) const;
    /// The same for a request made by `NewRequest` and set up further, such as with a ceiling.
    static Task<WebRequest> Perform(WebRequest request, CancelToken token = {});

    /// Blocks, on any thread, and gives the successful request. Throws FormatError, TimeoutError or WebError, the
    /// last also for an error status.
    [[nodiscard]] WebRequest Head(std::string url) const;

    /// Whether answers may come from a cache. The client has none of its own; off, it asks those on the way to stand
    /// back too.
    [[nodiscard]] static bool IsCachingEnabled();
    static void SetCachingEnabled(bool enabled);

    /// In seconds; 0 is none.
    double timeout = 100;
    Fields defaultHeaders;
};

}  // namespace engine::net
