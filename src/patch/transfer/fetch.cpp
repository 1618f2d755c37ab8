#include "patch/transfer/fetch.h"

#include "base/exception.h"
#include "base/files/integrity.h"
#include "base/text/strings.h"
#include "engine/async/pool.h"
#include "engine/net/web_request.h"
#include "patch/records/manifest_text.h"

namespace lumbra::PatchDownloader {
namespace {

constexpr double kStrategyTimeout = 60;

FetchResult Checked(FetchResult result, const BodyCheck& check) {
    const std::string_view body = result.offered ? std::string_view(result.offered) : *result.body;
    if (auto objection = check(body)) return {.status = result.status, .error = std::move(*objection)};
    return result;
}

/// Lets the request write its body where `writeTo` says, checked as its options say, on the pool, and gives what
/// becomes of that.
std::shared_ptr<std::optional<WriteResult>> WriteOnArrival(engine::net::WebRequest& request, FetchOptions& options) {
    auto written = std::make_shared<std::optional<WriteResult>>();
    // The kind is chosen before the body comes, by the longest that it may be: a held file's length, and for others a
    // ceiling far past the bodies that take turns.
    const BodyLimit& limit = options.limit;
    const uint64_t most = limit.length > 0 ? static_cast<uint64_t>(limit.length) : limit.otherwise->Bytes();
    const engine::Pool::Kind kind = WriteKind(most, options.writeTo->options);
    const auto write = [written, to = std::move(*options.writeTo)](std::string_view body) {
        *written = WriteBodyNow(to.path, body, to.options);
    };
    request.ConsumeBodyOnPool(write, kind);
    return written;
}

}  // namespace

std::string MismatchText(base::Integrity integrity) {
    return Format("The body does not match the manifest ({0})", integrity);
}

BodyCheck CheckAgainst(const ResourceInfo& resource) {
    return [expected = resource.Expected()](std::string_view body) -> std::optional<std::string> {
        const base::Integrity integrity = base::CheckBody(body, expected);
        if (integrity == base::Integrity::Intact) return std::nullopt;
        return MismatchText(integrity);
    };
}

BodyCheck CheckIsManifest() {
    return [](std::string_view body) -> std::optional<std::string> {
        if (LooksLikeManifest(body)) return std::nullopt;
        return "The body is not a patch manifest";
    };
}

FetchOptions FetchOptions::ForMirror(double timeoutSeconds) {
    // Copied, not made again from its texts for every file.
    static const engine::net::Fields kHeaders = {
        {"User-Agent", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36"},
        {"Cache-Control", "no-cache"},
        {"Accept-Encoding", "gzip, deflate"}};
    return {.timeoutSeconds = timeoutSeconds, .headers = kHeaders};
}

FetchOptions FetchOptions::ForFile(const ResourceInfo& resource, double idleSeconds) {
    FetchOptions options = ForMirror(0);
    options.idleSeconds = idleSeconds;
    options.limit = {.length = resource.length};
    options.hasFloor = true;
    // A body whose digest its check asks for waits for it in the MD5 lanes from the moment it is whole.
    options.offersBody = base::IsMd5Hex(base::Trim(resource.hash, "\"'"));
    return options;
}

FetchOptions FetchOptions::ForStrategy(const ResourceInfo& resource) {
    // A batch mode holds the body in memory: to its entry's length, or to the ceiling where the entry states none.
    return {.idleSeconds = kStrategyTimeout,
            .headers = {{"Cache-Control", "no-cache"}},
            .check = CheckAgainst(resource),
            .limit = {.length = resource.length},
            .hasFloor = true};
}

Task<FetchResult> Fetch(std::string url, FetchOptions options, engine::CancelToken cancel) {
    cancel.ThrowIfCancelled();
    auto request = engine::net::WebRequest::Get(std::move(url))
                       .SetTimeout(options.timeoutSeconds)
                       .SetIdleTimeout(options.idleSeconds);
    options.limit.On(request);
    if (options.hasFloor) WithBodyFloor(request);
    if (options.offersBody) request.OfferBody();
    if (options.writeTo && options.check)
        throw base::ArgumentError("A body written on arrival has only its write's check.");
    const auto written = options.writeTo ? WriteOnArrival(request, options) : nullptr;
    for (auto& [name, value] : options.headers) request.SetHeader(std::move(name), std::move(value));
    const auto abortOnCancel = cancel.OnCancel([request] { request.Abort(); });
    co_await request;
    cancel.ThrowIfCancelled();
    if (!request.Succeeded()) {
        co_return {.status = request.Status(),
                   .error = options.limit.ErrorOf(request),
                   .isTooLarge = options.limit.Stopped(request),
                   .isTooSlow = request.WasTooSlow()};
    }

    FetchResult result{.status = request.Status()};
    if (written) {
        result.written = std::move(*written);
        co_return std::move(result);
    }
    if (options.offersBody) {
        result.offered = request.TakeOfferedBody();
    } else {
        result.body = request.TakeBody();
    }
    if (!options.check) co_return std::move(result);
    co_return co_await engine::RunOnPool(
        [result = std::move(result), check = options.check]() mutable { return Checked(std::move(result), check); });
}

Task<std::optional<std::string>> FetchFirst(std::vector<std::string> urls, FetchOptions options,
                                            engine::CancelToken cancel,
                                            Callback<void(const std::string&, const FetchResult&)> onFailure) {
    for (const std::string& url : urls) {
        FetchResult result = co_await Fetch(url, options, cancel);
        if (result.body) co_return std::move(result.body);
        onFailure(url, result);
    }
    co_return std::nullopt;
}

}  // namespace lumbra::PatchDownloader
