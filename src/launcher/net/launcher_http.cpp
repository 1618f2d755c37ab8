/*
 * Sends HTTP requests under a time-out and repeats those that get no answer. The GET and POST
 * entry points fill in a configuration for one common loop, in which each attempt races a fresh
 * request against a pause and hands back a result of its own. The loop merges these into the
 * result that the caller gets. The variant for network lines runs that loop once per line with no
 * retries, and between failures moves on the current line, which it shares with the rest of the
 * launcher.
 */
#include "launcher/net/launcher_http.h"

#include "base/text/strings.h"
#include "engine/async/future.h"
#include "engine/async/waits.h"
#include "engine/async/when.h"
#include "engine/loop/time.h"
#include "engine/net/http_client.h"
#include "framework/log/zorv_debug.h"
#include "launcher/net/network_lines.h"

namespace lumbra {
namespace {

using engine::net::WebRequest;
using Config = LauncherHttp::HttpRequestConfig;
using Result = LauncherHttp::HttpResult;

constexpr int kLinePauseMs = 500;

// Dividing by 1000.0 keeps the fraction: 500 ms becomes 0.5 s, where a whole-number division would
// give no pause at all.
engine::Delay Pause(int milliseconds) { return engine::Delay(milliseconds / 1000.0); }

float SecondsSince(double start) { return static_cast<float>(engine::Time::Real() - start); }

/// The lines of the attempt loop, each behind the configuration's prefix.
class AttemptLog {
public:
    // Only a reference is kept, so the configuration must outlive the log. In the attempt loop
    // both live in the same coroutine frame.
    explicit AttemptLog(const Config& config) : _config(config) {}

    // The prefix is always argument {0}, so a caller's own arguments start at {1}.
    void Note(std::string_view format, const auto&... args) const {
        if (_config.EnableLogging) ZORVDebug::Log(Format(format, _config.LogPrefix, args...));
    }
    void Warning(std::string_view format, const auto&... args) const {
        if (_config.EnableLogging) ZORVDebug::LogWarning(Format(format, _config.LogPrefix, args...));
    }
    void Error(std::string_view format, const auto&... args) const {
        if (_config.EnableLogging) ZORVDebug::LogError(Format(format, _config.LogPrefix, args...));
    }

private:
    const Config& _config;
};

/// Takes over what one attempt or line came to. A success leaves the record of earlier failures.
void Record(Result& result, Result attempt) {
    // The count and the elapsed time stay as they are, because the caller's loop counts with the
    // former. Assigning the whole attempt would reset it.
    result.IsSuccess = attempt.IsSuccess;
    if (attempt.IsSuccess) {
        result.Request = std::move(attempt.Request);
    } else {
        result.ErrorMessage = std::move(attempt.ErrorMessage);
        result.IsTimeout = attempt.IsTimeout;
    }
}

WebRequest NewRequest(const Config& config) {
    const bool post = base::EqualsIgnoreCase(config.Method, "POST");
    // The attempt has a time-out of its own.
    const engine::net::HttpClient client{.timeout = 0, .defaultHeaders = config.Headers};
    auto request = client.NewRequest(config.Url, post ? engine::net::Method::Post : engine::net::Method::Get);
    if (post) request.SetBody(config.PostData);
    // The ceiling has to be on the request before it is sent. A null one is allowed, and is tested
    // for wherever it is used.
    if (config.Ceiling) config.Ceiling->On(request);
    return request;
}

/// Why a request that was not answered failed, such as a refused connection; empty while it has not.
std::string CauseOf(const WebRequest& request) {
    // While the request is still running there is no cause beyond the time-out itself, so the
    // caller adds nothing to its message.
    if (!request.IsDone() || StateOf(request) == engine::net::RequestState::Finished) return {};
    return request.Error().empty() ? std::string("no answer") : request.Error();
}

/// Sends the request, and never ends unless it is answered or refused for its size. Unwinding it aborts the request.
/// A request that fails waits for the time-out as well, and says why at once.
Task<> CreateHttpRequestTask(WebRequest request, const Config& config) {
    // This resumes for a failed request as well as for an answered one, so the state has to be
    // tested afterwards.
    co_await request;
    if (StateOf(request) == engine::net::RequestState::Finished || (config.Ceiling && config.Ceiling->Stopped(request)))
        co_return;
    AttemptLog(config).Error("{0} ❌ {1}: {2}", config.Url, CauseOf(request));
    // Nothing completes this future, so only the pause can end the race. Returning here instead
    // would let the request win, and the attempt would count a failure as an answer.
    co_await engine::Completion<>().GetFuture();
}

// Takes the configuration by value, since the request task holds a reference to it while this
// coroutine is suspended.
Task<Result> ExecuteSingleHttpRequestAsync(Config config, int attemptNumber) {
    try {
        const auto request = NewRequest(config);
        // The result is the index of whichever ended first: 0 for the request, 1 for the pause.
        if (co_await engine::WhenAny(CreateHttpRequestTask(request, config), Pause(config.TimeoutMs)) == 0) {
            // Waiting out the time-out would only hide why.
            if (config.Ceiling && config.Ceiling->Stopped(request)) co_return {.ErrorMessage = config.Ceiling->Text()};
            co_return {.IsSuccess = true, .Request = request};
        }
        // With a limit of 5000, a second attempt that failed without an error text reads "HTTP
        // request timeout after 5000ms (attempt 2): ", the URL, and then " (no answer)".
        std::string message =
            Format("HTTP request timeout after {0}ms (attempt {1}): {2}", config.TimeoutMs, attemptNumber, config.Url);
        // The time-out is only when the attempt ended, not why.
        if (const std::string cause = CauseOf(request); !cause.empty()) message += " (" + cause + ")";
        co_return {.ErrorMessage = std::move(message), .IsTimeout = true};
    } catch (const std::exception& error) {
        // An exception becomes an ordinary failed result with `IsTimeout` false, so the loop
        // pauses and retries as after a time-out.
        co_return {.ErrorMessage = error.what()};
    }
}

}  // namespace

std::optional<std::string> Result::ResponseText() const {
    // Absent means that no answer came, which differs from an answer with an empty body.
    if (!Request) return std::nullopt;
    return Request->Text();
}

bool Result::IsResponseSuccess() const {
    const int status = StatusCode();
    // An answered 404 has `IsSuccess` set and still gives false here. Without an answer the status
    // is 0, which fails both tests.
    return (status >= 200 && status < 300) || status == 304;
}

int Result::StatusCode() const { return Request ? Request->Status() : 0; }

Task<Result> LauncherHttp::ExecuteHttpRequestAsync(Config config) {
    const AttemptLog log(config);
    const double start = engine::Time::Real();
    // Widened before the addition, so that the largest `MaxRetries` does not overflow. A value of
    // 3 gives 4 attempts; -1 gives none, and the result is then a failure without a message.
    const int64_t attempts = int64_t{config.MaxRetries} + 1;
    Result result;
    while (result.AttemptCount < attempts) {
        // Raised before the attempt, so that a success leaves its own number in the result,
        // counted from 1.
        const int attempt = ++result.AttemptCount;
        try {
            if (attempt > 1) log.Note("{0} 🔄 Retry attempt {1}/{2}", attempt, attempts);
            Record(result, co_await ExecuteSingleHttpRequestAsync(config, attempt));
            if (result.IsSuccess) {
                result.ElapsedTime = SecondsSince(start);
                log.Note("{0} ✅ Request succeeded on attempt {1}, elapsed: {2:F2}s", attempt, result.ElapsedTime);
                co_return result;
            }
            log.Warning("{0} ❌ Attempt {1} failed: {2}", attempt, result.ErrorMessage);
            // No pause follows the last attempt. With the default settings, four unanswered
            // attempts take 4 × 5000 + 3 × 1000 = 23000 ms of game time.
            if (attempt == attempts) break;
            log.Note("{0} ⏳ Waiting {1}ms before retry...", config.RetryDelayMs);
            co_await Pause(config.RetryDelayMs);
        } catch (const std::exception& error) {
            // An exception that gets this far skips the rest of the round, so the next attempt
            // starts without the usual pause.
            result.ErrorMessage = Format("Exception on attempt {0}: {1}", attempt, error.what());
            log.Error("{0} 💥 Exception on attempt {1}: {2}", attempt, error.what());
        }
    }
    result.ElapsedTime = SecondsSince(start);
    log.Error("{0} 🔥 All {1} attempts failed, total time: {2:F2}s", attempts, result.ElapsedTime);
    log.Error("{0} Final error: {1}", result.ErrorMessage);
    co_return result;
}

// The ceiling is passed on by address, so it must live until the task has ended.
Task<Result> LauncherHttp::HttpGetAsync(std::string url, int timeoutMs, int maxRetries, const BodyCeiling& ceiling) {
    return ExecuteHttpRequestAsync({.Url = std::move(url),
                                    .TimeoutMs = timeoutMs,
                                    .MaxRetries = maxRetries,
                                    .LogPrefix = "[HTTP-GET]",
                                    .Ceiling = &ceiling});
}

Task<Result> LauncherHttp::HttpPostAsync(std::string url, std::string data, int timeoutMs, int maxRetries) {
    return ExecuteHttpRequestAsync({.Url = std::move(url),
                                    .Method = "POST",
                                    .TimeoutMs = timeoutMs,
                                    .MaxRetries = maxRetries,
                                    .LogPrefix = "[HTTP-POST]",
                                    .PostData = std::move(data)});
}

Task<Result> LauncherHttp::HttpGetWithNetworkLinesAsync(std::string initialUrl, UrlProvider urlProvider, int timeoutMs,
                                                        int maxLines, const BodyCeiling& ceiling) {
    const double start = engine::Time::Real();
    Result result;
    while (result.AttemptCount < maxLines) {
        const int line = ++result.AttemptCount;
        // The provider is asked only from the second line on, after the current line has moved, so
        // that it can build its URL from the new one.
        const std::string url = line == 1 ? initialUrl : urlProvider();
        if (url.empty()) {
            ZORVDebug::LogError(Format("[HTTP-NetworkLines] ❌ URL provider returned empty URL on line {0}", line));
            // An empty URL uses up one of the `maxLines` tries, without a request or a pause.
            continue;
        }
        // No retries means exactly one attempt, so a dead line costs one time-out before the next
        // is tried.
        const Config config{.Url = url,
                            .TimeoutMs = timeoutMs,
                            .MaxRetries = 0,
                            .LogPrefix = Format("[HTTP-Line{0}]", line),
                            .Ceiling = &ceiling};
        // The inner result has an `AttemptCount` of 1 on every line. `Record` leaves it out, so a
        // success on the third line still reports 3.
        Record(result, co_await ExecuteHttpRequestAsync(config));
        // Leaving before the move keeps the line that answered as the current one. The last line
        // allowed stays current too, even when it failed.
        if (result.IsSuccess || line == maxLines) break;
        NetworkLines::NextLine();
        co_await Pause(kLinePauseMs);
    }
    result.ElapsedTime = SecondsSince(start);
    if (!result.IsSuccess) {
        ZORVDebug::LogError(Format("[HTTP-NetworkLines] 🔥 All {0} network lines failed, total time: {1:F2}s", maxLines,
                                   result.ElapsedTime));
        ZORVDebug::LogError(base::Concat("[HTTP-NetworkLines] Final error: ", result.ErrorMessage));
    }
    co_return result;
}

}  // namespace lumbra
