#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/crypto/md5_stream.h"
#include "base/scope_guard.h"
#include "engine/async/pool.h"
#include "engine/net/message.h"

namespace engine::net {

class DownloadHandler;

/// Where a request calls its download handler.
enum class HandlerThread : uint8_t {
    Main,
    /// On the pool, for a handler that writes or hashes: it must own what it uses, and may end on any thread. The
    /// request ends after the handler's last call has returned.
    Pool,
};

/// One request to an "http", "https" or local URL (see "engine/net/url.h"), and its answer:
///
///     auto request = co_await WebRequest::Get(url).SetTimeout(5);
///     if (request.Succeeded()) Use(request.TakeBody());
///
/// Copies are handles on the same request. Once sent it runs to its end whether or not anybody holds it, but it is
/// aborted when a routine that awaits it is stopped. It ends on the main thread, never in the frame that sent it.
/// Every failure, a bad URL included, is a result and not an exception.
///
/// Blanks and non-ASCII bytes in the URL are escaped on sending. Certificates are checked, redirects lead only to the
/// web, and bodies are decoded unless a range is asked for. Main thread only, except for `SendAndWait`.
class WebRequest {
    class State;

public:
    class Awaiter;

    explicit WebRequest(std::string url, Method method = Method::Get);

    [[nodiscard]] static WebRequest Get(std::string url) { return WebRequest(std::move(url)); }
    [[nodiscard]] static WebRequest Head(std::string url) { return WebRequest(std::move(url), Method::Head); }
    [[nodiscard]] static WebRequest Post(std::string url, std::string body = {});
    [[nodiscard]] static WebRequest PostForm(std::string url, const Fields& form);
    [[nodiscard]] static WebRequest Put(std::string url, std::string body);

    // The setters throw InvalidOperationError once the request is sent.

    /// Replaces an earlier header of that name in its place. Throws ArgumentError for a line break in either text.
    WebRequest& SetHeader(std::string name, std::string value);
    WebRequest& SetBody(std::string body);
    /// In seconds of real time, for the whole request and for a stretch in which nothing arrives. 0 is none.
    WebRequest& SetTimeout(double seconds);
    WebRequest& SetIdleTimeout(double seconds);
    /// The most bytes the body may have, counted after decoding, also when a handler takes it. A longer body, or a
    /// longer announced one, ends the request as a `DataProcessingError` that names the ceiling. 0 is none.
    WebRequest& SetMaxBodySize(uint64_t bytes);
    /// Ends the request as a `ConnectionError`, "too slow: 30 bytes in 60 s", when a window of `seconds` of real time,
    /// the first from the sending on, brings fewer than `bytes` of the body, counted after decoding. Header bytes do
    /// not count, nor does a window in which a handler that fell behind holds the transfer. 0 for either is none.
    WebRequest& SetBodyFloor(uint64_t bytes, double seconds);
    /// Lets the whole body wait in the MD5 lanes from the moment it arrives, so that the checks of other bodies hash it
    /// beside theirs until its own. For a body that will be checked: TakeOfferedBody takes it as it waits.
    WebRequest& OfferBody();
    /// The request holds the handler until it ends, so the handler may hold the request.
    WebRequest& SetHandler(std::shared_ptr<DownloadHandler> handler, HandlerThread thread = HandlerThread::Main);
    /// Hands the whole body of a request that succeeds to `consume`, a job of `kind` on the pool, and ends the request
    /// when it has returned: the work that the body is for starts there without waiting for the main thread first.
    /// The body is freed on the pool, so the request then has none. Not with a handler, which takes the body itself.
    /// The consumer is kept until the transfer ends, so it must not hold the request.
    WebRequest& ConsumeBodyOnPool(base::Callback<void(std::string_view body)> consume,
                                  Pool::Kind kind = Pool::Kind::Any);

    /// Does nothing when it was sent or aborted before.
    WebRequest& Send();
    /// Sends it and blocks until it has ended, on any one thread. Not for a request with a handler or a consumer.
    WebRequest& SendAndWait();
    /// Sends it if need be, and gives it back when it has ended.
    Awaiter operator co_await() const;

    /// Ends it now as a connection error, also before it is sent. Does nothing once it has ended.
    void Abort() const;
    /// For a routine that polls the request instead of awaiting it.
    [[nodiscard]] auto AbortOnExit() const {
        return base::ScopeGuard([request = *this] { request.Abort(); });
    }

    [[nodiscard]] const std::string& Url() const;
    [[nodiscard]] bool IsSent() const;
    [[nodiscard]] bool IsDone() const { return Result() != WebResult::InProgress; }
    [[nodiscard]] bool Succeeded() const { return Result() == WebResult::Success; }
    [[nodiscard]] WebResult Result() const;
    /// Empty unless it has failed.
    [[nodiscard]] const std::string& Error() const;
    [[nodiscard]] bool TimedOut() const;
    /// Whether it failed because its body passed `SetMaxBodySize`.
    [[nodiscard]] bool WasTooLarge() const;
    /// Whether it failed because its body came slower than `SetBodyFloor`.
    [[nodiscard]] bool WasTooSlow() const;
    [[nodiscard]] bool WasAborted() const;

    // These three can be read in flight.

    /// 0 without an answer; 200 for a local file that was read.
    [[nodiscard]] int Status() const;
    /// After decoding.
    [[nodiscard]] uint64_t ReceivedBytes() const;
    /// From 0 to 1. Without an announced length it is 0 until the request succeeds.
    [[nodiscard]] float Progress() const;

    [[nodiscard]] std::optional<std::string> ResponseHeader(std::string_view name) const;
    /// Empty until the whole body, which may be an error page, has arrived.
    [[nodiscard]] const std::string& Body() const;
    /// Moves the body out, at no cost.
    [[nodiscard]] std::string TakeBody();
    /// The same, still waiting in the lanes if it was offered, and offered now if not.
    [[nodiscard]] base::OfferedBytes TakeOfferedBody();
    /// The body as valid UTF-8, without a byte-order mark.
    [[nodiscard]] std::string Text() const;

    /// For the engine's shut-down: aborts every request in flight and closes the connections.
    static void AbortAll();

private:
    std::shared_ptr<State> _state;
};

class WebRequest::Awaiter {
public:
    explicit Awaiter(WebRequest request) : _request(std::move(request)) {}
    Awaiter(const Awaiter&) = delete;
    ~Awaiter() { _request.Abort(); }

    bool await_ready() { return _request.Send().IsDone(); }
    void await_suspend(std::coroutine_handle<> waiter) const;
    WebRequest await_resume() const { return _request; }

private:
    WebRequest _request;
};

}  // namespace engine::net
