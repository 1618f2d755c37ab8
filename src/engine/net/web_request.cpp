/*
 * Carries a request from its setters to its result. The setters fill a `Transfer`, which sending
 * freezes and gives to the network thread or, for a local URL, to `ReadLocally`. What the transfer
 * reports comes back through its three callbacks: posted to the main thread, queued for a handler
 * on the pool, or passed through a consumer there. Each of these ways leads to `State::End`, which
 * settles the outcome once, cancels the transfer and gives back the waiting routines.
 * `SendAndWait` goes round all this and blocks on a promise instead.
 */
#include "engine/net/web_request.h"

#include <algorithm>
#include <deque>
#include <future>
#include <mutex>
#include <unordered_set>
#include <variant>

#include "base/exception.h"
#include "base/text/strings.h"
#include "base/text/unicode.h"
#include "engine/async/pool.h"
#include "engine/async/routine.h"
#include "engine/loop/loop.h"
#include "engine/net/download_handler.h"
#include "engine/net/network_thread.h"
#include "engine/net/url.h"

namespace engine::net {
namespace {

/// Why a URL that is not local cannot go to the network.
std::optional<std::string> Objection(const Transfer& transfer) {
    const auto host = HostOf(transfer.url);
    if (!host) return transfer.url.empty() ? "The URL is empty" : "The URL is not a valid web address";
    const bool isLoopback = host == "127.0.0.1" || host == "localhost" || host == "[::1]";
    if (transfer.options.loopbackOnly && !isLoopback) return "Cannot reach " + *host + ": only loopback is allowed";
    return std::nullopt;
}

/// Does for a local URL what the network thread does for the others.
void ReadLocally(Transfer& transfer) {
    // Runs on the pool after `Send` and on the caller's own thread in `SendAndWait`. Every path
    // below calls `onDone` once, as the network thread would.
    Outcome outcome{.result = WebResult::Success};
    try {
        outcome.body = ReadLocalUrl(transfer.url, transfer.maxBodySize);
    } catch (const base::IoError& error) {
        return transfer.onDone(Outcome::Failure(error.what()));
    } catch (const BodyTooLargeError& error) {
        auto failure = Outcome::Failure(error.what(), WebResult::DataProcessingError);
        failure.tooLarge = true;
        return transfer.onDone(std::move(failure));
    }
    const size_t size = outcome.body.size();
    // The length is that of the whole file, also for a HEAD request, whose body is dropped only
    // afterwards and which therefore counts 0 received bytes.
    outcome.head = {.status = 200, .headers = {{"Content-Length", std::to_string(size)}}, .length = size};
    if (transfer.method == Method::Head) outcome.body = {};
    transfer.received = outcome.body.size();
    if (transfer.onHead) transfer.onHead(outcome.head);
    if (transfer.onBlock && !outcome.body.empty()) {
        // Added before the hand-over, because the receiver may report the bytes as consumed on
        // another thread before `onBlock` returns.
        transfer.backlog += size;
        transfer.onBlock(std::exchange(outcome.body, {}));
    }
    transfer.onDone(std::move(outcome));
}

/// What a handler's answer comes to: nothing when it took the data, else the failure that ends its request.
template <class Question>
std::optional<Outcome> RefusalOf(Question ask, const ResponseHead& head) {
    // Stands when the handler answers false; an exception puts its own text in its place.
    std::string error = "The download handler refused the data";
    try {
        if (ask()) return std::nullopt;
    } catch (const std::exception& thrown) {
        error = thrown.what();
    }
    auto failure = Outcome::Failure(std::move(error), WebResult::DataProcessingError);
    // The head goes along so that the failed request still shows its status and headers.
    // `JudgeStatus` needs it as well: when a handler refuses the body of an error page, the error
    // status is what the request reports.
    failure.head = head;
    failure.JudgeStatus();
    return failure;
}

/// Calls a handler on the pool, one call at a time and in order. A pool job takes all that has come meanwhile, so a
/// transfer that outruns its handler costs one hand-over for many blocks.
class HandlerLane : public std::enable_shared_from_this<HandlerLane> {
public:
    using Item = std::variant<ResponseHead, std::string, Outcome>;

    /// `end` is called on the main thread, once, after the handler's last call.
    HandlerLane(std::shared_ptr<DownloadHandler> handler, const std::shared_ptr<Transfer>& transfer,
                std::function<void(Outcome)> end)
        : _handler(std::move(handler)), _transfer(transfer), _end(std::move(end)) {}

    /// Any thread.
    void Push(Item item) {
        // The first item starts a pool job, and those that come while it runs only join the queue.
        // Both of the job's functions hold the lane, which may by then have no other owner.
        std::unique_lock lock(_lock);
        _items.push_back(std::move(item));
        if (std::exchange(_isDraining, true)) return;
        lock.unlock();
        Pool::Submit([self = shared_from_this()] { self->Drain(); }, [self = shared_from_this()] { self->Deliver(); });
    }

private:
    void Drain() {
        for (;;) {
            std::unique_lock lock(_lock);
            if (_items.empty()) {
                // Cleared under the lock that found the queue empty. An item pushed before is thus
                // seen by this loop, and one pushed after starts a new job; cleared outside the
                // lock, an item could be left lying with no job to take it.
                _isDraining = false;
                return;
            }
            Item item = std::move(_items.front());
            _items.pop_front();
            // Released before the handler runs, so that a slow handler does not hold up the thread
            // that pushes.
            lock.unlock();
            std::visit([this](auto& news) { Take(news); }, item);
        }
    }

    void Take(const ResponseHead& head) {
        // Kept for the outcome of a later refusal, which may come as late as `OnComplete`.
        _head = head;
        Ask([&] { return _handler->OnHead(head); });
    }

    void Take(const std::string& block) {
        Ask([&] { return _handler->OnBlock(block); });
        // Reported even when `Ask` skipped the handler, since the bytes have left the queue either
        // way and the transfer may be waiting for that room.
        if (const auto transfer = _transfer.lock()) transfer->Consumed(block.size());
    }

    void Take(Outcome& outcome) {
        // When `OnComplete` fails, `Ask` has already ended the lane with that failure, and the
        // `End` below changes nothing.
        if (outcome.result == WebResult::Success) Ask([&] { return _handler->OnComplete(), true; });
        End(std::move(outcome));
    }

    template <class Question>
    void Ask(Question ask) {
        const auto transfer = _transfer.lock();
        // `_hasEnded` is read without the lock because only the draining job sets it, and there is
        // one such job at a time. A cancelled transfer means that the request is over, so its
        // handler hears no more.
        if (_hasEnded || !transfer || transfer->cancelled) return;
        auto failure = RefusalOf(ask, _head);
        if (!failure) return;
        End(std::move(*failure));
        // Retired in silence, since the outcome is known.
        transfer->cancelled = true;
        NetworkThread::Wake();
    }

    void End(Outcome outcome) {
        const std::lock_guard lock(_lock);
        // The first outcome stands. After a refusal, a success that was still in the queue is
        // dropped here.
        if (std::exchange(_hasEnded, true)) return;
        _ending = std::move(outcome);
        _handler.reset();
    }

    void Deliver() {
        std::unique_lock lock(_lock);
        // Runs after every drain, and most often finds nothing to deliver. Taking the outcome out
        // keeps `_end` to one call: if a second job stores it before the first job's `Deliver` has
        // run, the first delivers it and the second finds none.
        auto ending = std::exchange(_ending, std::nullopt);
        lock.unlock();
        if (ending) _end(std::move(*ending));
    }

    std::shared_ptr<DownloadHandler> _handler;
    // Weak, because the transfer's callbacks own the lane; a strong pointer back would keep both
    // alive for good.
    const std::weak_ptr<Transfer> _transfer;
    const std::function<void(Outcome)> _end;
    ResponseHead _head;

    // Guards the writes to the fields below. `_handler` and `_head` are touched by the draining
    // job alone once the first item is pushed.
    std::mutex _lock;
    std::deque<Item> _items;
    bool _isDraining = false;
    bool _hasEnded = false;
    std::optional<Outcome> _ending;
};

}  // namespace

/// The main thread's side of a request. Other threads hold only its transfer.
class WebRequest::State : public std::enable_shared_from_this<State> {
public:
    // Keeps a sent request alive when no handle to it is left; `End` takes it out. Main thread
    // only, so a request in `SendAndWait`, which may be on another thread, is not listed.
    static inline std::unordered_set<std::shared_ptr<State>> inFlight;

    [[nodiscard]] bool IsDone() const { return outcome.result != WebResult::InProgress; }

    // The gate of every setter. Once sent, the plain fields of the transfer are read on other
    // threads without a lock, so they must not change.
    Transfer& Unsent() const {
        if (isSent) throw base::InvalidOperationError("The request has already been sent.");
        return *transfer;
    }

    void Send() {
        inFlight.insert(shared_from_this());
        _work.emplace();
        // All callbacks must be in place before the transfer is handed over at the end of this
        // method. `LetPoolHandle` replaces this one; a consumer and a handler never meet, since
        // each of their setters refuses the other.
        transfer->onDone = consume ? ConsumedOnPool() : OnMainThread(&State::Finish);
        if (handler && handlerThread == HandlerThread::Pool) {
            LetPoolHandle();
        } else if (handler) {
            transfer->onHead = OnMainThread(&State::DeliverHead);
            transfer->onBlock = OnMainThread(&State::DeliverBlock);
        }
        if (!IsLocalUrl(transfer->url)) return StartOnNetwork();
        // The job holds the transfer and not the request, which may be aborted and gone before it
        // runs.
        Pool::Submit([transfer = transfer] { ReadLocally(*transfer); });
    }

    void SendAndWait() {
        // Shared, because a `std::function` needs a callable that can be copied and a promise
        // cannot be. No callback here goes through the main loop, so the main thread may itself be
        // the one that blocks.
        const auto promise = std::make_shared<std::promise<Outcome>>();
        auto ended = promise->get_future();
        transfer->onDone = [promise](Outcome result) { promise->set_value(std::move(result)); };
        IsLocalUrl(transfer->url) ? ReadLocally(*transfer) : StartOnNetwork();
        outcome = ended.get();
    }

    void Abort() {
        // Before sending, this ends the request as well, and a later `Send` then finds it done and
        // starts nothing.
        if (IsDone()) return;
        // Set before `End`, which reads it to decide whether the network thread must be woken.
        wasAborted = true;
        // They go on in the next frame, not inside their aborter's call.
        for (const auto& waiter : End(Outcome::Failure("The request was aborted"))) waiter.Wake();
    }

    const std::shared_ptr<Transfer> transfer = std::make_shared<Transfer>();
    std::shared_ptr<DownloadHandler> handler;
    HandlerThread handlerThread = HandlerThread::Main;
    base::Callback<void(std::string_view)> consume;
    Pool::Kind consumeKind = Pool::Kind::Any;
    std::vector<Waker> waiters;
    Outcome outcome;
    bool isSent = false;
    bool wasAborted = false;

private:
    template <class News>
    std::function<void(News)> OnMainThread(void (State::*receive)(News)) {
        // Weak, because the request owns the transfer that owns this callback. Whether the request
        // is done is asked when the posted call runs, not when it is posted: an abort may come
        // between the two, and the news is then dropped.
        return [weak = weak_from_this(), receive](News news) {
            Loop::Post([weak, receive, news = std::move(news)]() mutable {
                const auto self = weak.lock();
                if (self && !self->IsDone()) (*self.*receive)(std::move(news));
            });
        };
    }

    /// Ends a request that succeeds after its body's consumer, on the pool, and any other at once.
    std::function<void(Outcome)> ConsumedOnPool() {
        // Moved, so that the consumer goes with the one call of the transfer's end.
        return [weak = weak_from_this(), weakTransfer = std::weak_ptr(transfer), consume = std::move(consume),
                kind = consumeKind, finish = OnMainThread(&State::Finish)](Outcome result) mutable {
            // The consumer is let go unused before the failure is posted, so that what it holds
            // does not wait for the main thread.
            if (result.result != WebResult::Success) {
                consume = nullptr;
                return finish(std::move(result));
            }
            // Shared by the two functions below: the pool job uses up the body, then the main
            // thread takes what is left as the outcome.
            const auto ending = std::make_shared<Outcome>(std::move(result));
            const auto consumeNow = [weakTransfer, consume = std::exchange(consume, nullptr), ending] {
                // An aborted request has ended already, and its body is for nobody.
                const auto transfer = weakTransfer.lock();
                if (transfer && !transfer->cancelled) {
                    consume(ending->offered ? std::string_view(ending->offered) : std::string_view(ending->body));
                }
                // Done also when an abort has kept the consumer from running, so that a large body
                // is freed here and not on the main thread.
                ending->body = {};
                ending->offered = {};
            };
            Pool::Submit(consumeNow, [weak, ending] { FinishIfOpen(weak, std::move(*ending)); }, kind);
        };
    }

    /// On the main thread, for a request that is still there and has not ended.
    static void FinishIfOpen(const std::weak_ptr<State>& weak, Outcome result) {
        const auto self = weak.lock();
        if (self && !self->IsDone()) self->Finish(std::move(result));
    }

    void LetPoolHandle() {
        // The three callbacks and the running jobs own the lane; the request itself does not. The
        // end goes through the same queue as the blocks, which keeps it behind the handler's last
        // call.
        const auto lane = std::make_shared<HandlerLane>(
            handler, transfer, [weak = weak_from_this()](Outcome result) { FinishIfOpen(weak, std::move(result)); });
        transfer->onHead = [lane](ResponseHead head) { lane->Push(std::move(head)); };
        transfer->onBlock = [lane](std::string block) { lane->Push(std::move(block)); };
        transfer->onDone = [lane](Outcome result) { lane->Push(std::move(result)); };
    }

    void StartOnNetwork() {
        // Taken before `Objection`, which reads `loopbackOnly` from it.
        transfer->options = NetworkOptions::Current();
        transfer->sentAt = NetworkTime();
        // Reported through `onDone` like any other failure. After `Send` it thus reaches the main
        // thread by a posted call or a pool job and never ends the request inside the sender's
        // call.
        if (auto objection = Objection(*transfer)) return transfer->onDone(Outcome::Failure(std::move(*objection)));
        NetworkThread::Start(transfer);
    }

    void DeliverHead(ResponseHead head) {
        // Stored while the request is still in flight, so that a refusal of a later block can
        // carry the head.
        outcome.head = head;
        AskHandler([&](DownloadHandler& receiver) { return receiver.OnHead(head); });
    }

    void DeliverBlock(std::string block) {
        AskHandler([&](DownloadHandler& receiver) { return receiver.OnBlock(block); });
        // Counted only once the handler has returned, so the backlog covers blocks still waiting
        // in the main loop, and a slow frame holds the transfer back. Counted also after a
        // refusal.
        transfer->Consumed(block.size());
    }

    template <class Question>
    void AskHandler(Question ask) {
        // A copy, since the handler may abort its request.
        auto failure = RefusalOf([&] { return ask(*std::shared_ptr(handler)); }, outcome.head);
        if (failure) Finish(std::move(*failure));
    }

    void Finish(Outcome result) {
        if (handler && handlerThread == HandlerThread::Main && result.result == WebResult::Success) {
            // A refusal here calls `Finish` again with a failure, which skips this question and
            // ends the request. The handler may also abort it. In both cases the check below stops
            // the success from replacing that outcome.
            AskHandler([](DownloadHandler& receiver) { return receiver.OnComplete(), true; });
        }
        if (IsDone()) return;
        // The outcome is in place by now, so each routine goes on at once, within this call, and
        // can read it. The list was moved out of the request, so nothing they do to the request
        // disturbs the loop.
        for (const auto& waiter : End(std::move(result))) waiter.ResumeNow();
    }

    /// Gives those who wait.
    std::vector<Waker> End(Outcome result) {
        // Keeps the request alive to the end of this method, since the erasure below may drop its
        // last owner.
        const auto self = shared_from_this();
        // Set before the wake-up, so that the network thread finds it when it looks.
        transfer->cancelled = true;
        // Only an abort or a handler's refusal can end a request whose transfer is still running.
        // Otherwise the transfer has ended already and there is nobody to wake.
        if (wasAborted || handler) NetworkThread::Wake();
        outcome = std::move(result);
        _work.reset();
        inFlight.erase(self);
        // Breaks the ring of a handler that holds its own request.
        handler.reset();
        return std::exchange(waiters, {});
    }

    // Held from `Send` to `End`; a request that blocks in `SendAndWait` has none.
    std::optional<BackgroundWork> _work;
};

WebRequest::WebRequest(std::string url, Method method) : _state(std::make_shared<State>()) {
    _state->transfer->url = std::move(url);
    _state->transfer->method = method;
}

// Returning by value copies the handle out of the temporary; both share one state, so the body is
// not copied.
WebRequest WebRequest::Post(std::string url, std::string body) {
    return WebRequest(std::move(url), Method::Post).SetBody(std::move(body));
}

WebRequest WebRequest::PostForm(std::string url, const Fields& form) {
    return Post(std::move(url), EncodeForm(form)).SetHeader("Content-Type", "application/x-www-form-urlencoded");
}

WebRequest WebRequest::Put(std::string url, std::string body) {
    return WebRequest(std::move(url), Method::Put).SetBody(std::move(body));
}

WebRequest& WebRequest::SetHeader(std::string name, std::string value) {
    const auto endsLine = [](char c) { return c == '\r' || c == '\n'; };
    // An empty name, a colon in it or a line break in either text would change where the header
    // ends or begin another one. An empty value is allowed.
    if (name.empty() || std::ranges::any_of(name, [&](char c) { return c == ':' || endsLine(c); }) ||
        std::ranges::any_of(value, endsLine)) {
        throw base::ArgumentError("The header '" + name + "' has characters that a header cannot hold.");
    }
    auto& headers = _state->Unsent().headers;
    // A request has a few, which would otherwise be moved each time that the list grows.
    if (headers.capacity() == 0) headers.reserve(4);
    // Names match without regard to case: "content-type" replaces "Content-Type" and brings its
    // own spelling. The search must come before the assignment, which moves `name` away.
    const auto same = std::ranges::find_if(headers, [&](auto& old) { return base::EqualsIgnoreCase(old.first, name); });
    (same == headers.end() ? headers.emplace_back() : *same) = {std::move(name), std::move(value)};
    return *this;
}

WebRequest& WebRequest::SetBody(std::string body) {
    _state->Unsent().body = std::move(body);
    return *this;
}

WebRequest& WebRequest::SetTimeout(double seconds) {
    _state->Unsent().timeout = seconds;
    return *this;
}

WebRequest& WebRequest::SetIdleTimeout(double seconds) {
    _state->Unsent().idleTimeout = seconds;
    return *this;
}

WebRequest& WebRequest::SetMaxBodySize(uint64_t bytes) {
    _state->Unsent().maxBodySize = bytes;
    return *this;
}

WebRequest& WebRequest::SetBodyFloor(uint64_t bytes, double seconds) {
    auto& transfer = _state->Unsent();
    transfer.floorBytes = bytes;
    transfer.floorSeconds = seconds;
    return *this;
}

WebRequest& WebRequest::OfferBody() {
    _state->Unsent().offersBody = true;
    return *this;
}

WebRequest& WebRequest::SetHandler(std::shared_ptr<DownloadHandler> handler, HandlerThread thread) {
    _state->Unsent();
    if (_state->consume) throw base::InvalidOperationError("A request with a consumer gives its body to the consumer.");
    // A request aborted before sending has been through `End`, the one place that lets go of a
    // handler. One stored now that holds the request would keep both alive.
    if (IsDone()) return *this;
    _state->handler = std::move(handler);
    _state->handlerThread = thread;
    return *this;
}

WebRequest& WebRequest::ConsumeBodyOnPool(base::Callback<void(std::string_view body)> consume, Pool::Kind kind) {
    _state->Unsent();
    if (_state->handler) throw base::InvalidOperationError("A request with a handler gives its body to the handler.");
    _state->consume = std::move(consume);
    _state->consumeKind = kind;
    return *this;
}

WebRequest& WebRequest::Send() {
    // Marks the request as sent even if it was aborted before. A second call does nothing, which
    // lets a routine await a request that is already in flight.
    if (!std::exchange(_state->isSent, true) && !IsDone()) _state->Send();
    return *this;
}

WebRequest& WebRequest::SendAndWait() {
    // Unlike `Send`, this throws on a second call, since there is no promise to wait for when the
    // request is already under way.
    _state->Unsent();
    if (_state->handler || _state->consume) {
        throw base::InvalidOperationError("A request with a handler or a consumer cannot block.");
    }
    _state->isSent = true;
    if (!IsDone()) _state->SendAndWait();
    return *this;
}

WebRequest::Awaiter WebRequest::operator co_await() const { return Awaiter(*this); }

void WebRequest::Awaiter::await_suspend(std::coroutine_handle<> waiter) const {
    // Reached only while the request is unfinished. Its end comes through the main thread, where
    // this runs too, so it cannot slip in between the check and this line. Several routines may
    // wait for one request.
    _request._state->waiters.emplace_back(waiter);
}

void WebRequest::Abort() const { _state->Abort(); }

void WebRequest::AbortAll() {
    while (!State::inFlight.empty()) std::shared_ptr(*State::inFlight.begin())->Abort();
    // Comes after the requests have been cancelled. It also fails the transfers of blocking
    // requests, which are not in `inFlight`, and so lets their threads go on.
    NetworkThread::Stop();
}

const std::string& WebRequest::Url() const { return _state->transfer->url; }

bool WebRequest::IsSent() const { return _state->isSent; }

WebResult WebRequest::Result() const { return _state->outcome.result; }

const std::string& WebRequest::Error() const { return _state->outcome.error; }

bool WebRequest::TimedOut() const { return _state->outcome.timedOut; }

bool WebRequest::WasTooLarge() const { return _state->outcome.tooLarge; }

bool WebRequest::WasTooSlow() const { return _state->outcome.tooSlow; }

bool WebRequest::WasAborted() const { return _state->wasAborted; }

int WebRequest::Status() const {
    const int status = _state->outcome.head.status;
    // The settled head counts once it has a status or the request is done; until then the live
    // value of the transfer does. A request that failed without an answer thus gives 0.
    return status != 0 || IsDone() ? status : _state->transfer->status.load();
}

uint64_t WebRequest::ReceivedBytes() const { return _state->transfer->received; }

// Success is 1 even when no length was announced and the transfer's own value never moved.
float WebRequest::Progress() const { return Succeeded() ? 1 : _state->transfer->progress.load(); }

std::optional<std::string> WebRequest::ResponseHeader(std::string_view name) const {
    return FindHeader(_state->outcome.head.headers, name);
}

const std::string& WebRequest::Body() const {
    const Outcome& outcome = _state->outcome;
    // The outcome keeps the body in one of two places, and an offered one goes first. `TakeBody`
    // and `TakeOfferedBody` choose the same way.
    return outcome.offered ? outcome.offered.Bytes() : outcome.body;
}

std::string WebRequest::TakeBody() {
    Outcome& outcome = _state->outcome;
    // A plain body is swapped for an empty one, so that a second call gives an empty string.
    return outcome.offered ? outcome.offered.Release() : std::exchange(outcome.body, {});
}

base::OfferedBytes WebRequest::TakeOfferedBody() {
    Outcome& outcome = _state->outcome;
    return outcome.offered ? std::exchange(outcome.offered, {}) : base::OfferedBytes(std::exchange(outcome.body, {}));
}

std::string WebRequest::Text() const { return base::DecodeText(Body()); }

}  // namespace engine::net
