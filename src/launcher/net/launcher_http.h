#pragma once

#include <optional>
#include <string>

#include "engine/net/web_request.h"
#include "framework/net/body_ceiling.h"
#include "framework/vocabulary.h"

namespace lumbra {

inline BodyCeiling launcherRequestCeiling{"The answer to a launcher request", "ceilings.launcherRequests", 16 << 20};

/// The launcher's requests, which are part of `Game`: every attempt races a time-out, and a failed one is repeated.
///
/// The answer is never judged, so an error status is a success and is not retried. A request that gets no answer, a
/// refused one too, waits out its time-out; one whose body passes its ceiling fails at once. Time-outs and pauses
/// count game time. Main thread only.
class LauncherHttp {
public:
    using UrlProvider = Callback<std::string()>;

    struct HttpRequestConfig {
        std::string Url;
        /// Anything but "POST", in any case, is a GET.
        std::string Method = "GET";
        /// For one attempt.
        int TimeoutMs = 5000;
        /// Further attempts after the first.
        int MaxRetries = 3;
        int RetryDelayMs = 1000;
        bool EnableLogging = true;
        std::string LogPrefix = "[HTTP]";
        engine::net::Fields Headers;
        std::string PostData;
        /// What the answer's body may hold.
        const BodyCeiling* Ceiling = &launcherRequestCeiling;
        /// These two are only carried.
        bool UseNetworkLines = false;
        UrlProvider NetworkLineUrlProvider;
    };

    struct HttpResult {
        /// An answer came, whatever its status.
        bool IsSuccess = false;
        /// The request that was answered.
        std::optional<engine::net::WebRequest> Request;
        /// These two describe the latest failed attempt, also after a success.
        std::optional<std::string> ErrorMessage;
        bool IsTimeout = false;
        /// The number of the attempt or line that succeeded, or else how many were allowed.
        int AttemptCount = 0;
        /// In seconds of real time.
        float ElapsedTime = 0;

        [[nodiscard]] std::optional<std::string> ResponseText() const;
        /// 200 to 299, or 304.
        [[nodiscard]] bool IsResponseSuccess() const;
        /// 0 without an answer.
        [[nodiscard]] int StatusCode() const;
    };

    static Task<HttpResult> ExecuteHttpRequestAsync(HttpRequestConfig config);
    static Task<HttpResult> HttpGetAsync(std::string url, int timeoutMs, int maxRetries,
                                         const BodyCeiling& ceiling = launcherRequestCeiling);
    static Task<HttpResult> HttpPostAsync(std::string url, std::string data, int timeoutMs, int maxRetries);

    /// One attempt on each of up to `maxLines` network lines. After a failure the next line becomes the current one,
    /// and `urlProvider` gives its URL. What that throws is all that this throws.
    static Task<HttpResult> HttpGetWithNetworkLinesAsync(std::string initialUrl, UrlProvider urlProvider, int timeoutMs,
                                                         int maxLines,
                                                         const BodyCeiling& ceiling = launcherRequestCeiling);
};

}  // namespace lumbra
