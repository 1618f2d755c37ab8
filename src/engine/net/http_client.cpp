/*
 * Builds web requests with a client's headers and time-out, sends them either awaited or blocking,
 * and turns failures into exceptions. Both ways judge the outcome by asking the request itself
 * once it is done, but they draw the line differently: the awaited one returns an answer with an
 * error status, the blocking one throws for it.
 */
#include "engine/net/http_client.h"

#include <atomic>

#include "engine/net/url.h"

namespace engine::net {
namespace {

// Atomic because `Head` may build a request on one thread while another changes the setting.
std::atomic<bool> cachingEnabled = true;

[[noreturn]] void ThrowFailure(const WebRequest& request) {
    // Abort and time-out are tested first, since whatever is left becomes a plain WebError, such
    // as a 404 met by `Head`.
    if (request.WasAborted()) throw base::CancelledError();
    if (request.TimedOut()) throw base::TimeoutError(request.Error());
    throw WebError(request.Error());
}

}  // namespace

Task<WebRequest> HttpClient::Perform(WebRequest request, CancelToken token) {
    // Kept in a local so that a cancel at any point of the wait below still aborts the request.
    const auto registration = token.OnCancel([request] { request.Abort(); });
    co_await request;
    if (StateOf(request) != RequestState::Finished) ThrowFailure(request);
    co_return request;
}

RequestState StateOf(const WebRequest& request) {
    if (!request.IsDone()) return request.IsSent() ? RequestState::Processing : RequestState::Initial;
    if (request.WasAborted()) return RequestState::Aborted;
    if (request.TimedOut()) return RequestState::TimedOut;
    // A 404 gives ProtocolError and so counts as Finished, while a refused connection gives Error.
    const bool answered = request.Succeeded() || request.Result() == WebResult::ProtocolError;
    return answered ? RequestState::Finished : RequestState::Error;
}

WebRequest HttpClient::NewRequest(std::string url, Method method) const {
    // Checked while `url` still holds its text, which the next line moves away.
    if (!HostOf(url)) throw base::FormatError("The URL is not a valid web address: " + url);
    WebRequest request(std::move(url), method);
    if (!cachingEnabled) request.SetHeader("Cache-Control", "no-cache");
    for (const auto& [name, value] : defaultHeaders) request.SetHeader(name, value);
    return request.SetTimeout(timeout);
}

Task<WebRequest> HttpClient::Get(std::string url, CancelToken token) const {
    return Perform(NewRequest(std::move(url)), std::move(token));
}

WebRequest HttpClient::Head(std::string url) const {
    auto request = NewRequest(std::move(url), Method::Head).SendAndWait();
    if (!request.Succeeded()) ThrowFailure(request);
    return request;
}

bool HttpClient::IsCachingEnabled() { return cachingEnabled; }

void HttpClient::SetCachingEnabled(bool enabled) { cachingEnabled = enabled; }

}  // namespace engine::net
