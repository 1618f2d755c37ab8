#pragma once

#include <cstdint>
#include <string>

#include "engine/net/web_request.h"
#include "engine/platform/settings.h"

namespace lumbra {

/// The most bytes that one kind of body from outside may have while it is held in memory, counted after decoding, and
/// the setting that holds the figure. Declare one beside its users, as a `Setting`:
///
///     inline BodyCeiling answerCeiling{"An answer", "ceilings.answers", 1 << 20};
///     auto request = co_await answerCeiling.On(WebRequest::Get(url));
///     if (!request.Succeeded()) Log(answerCeiling.ErrorOf(request));
///
/// A longer body, or a longer announced one, ends the request as a failure that names the body and the setting. Any
/// thread may read it once the settings are set.
class BodyCeiling {
public:
    /// `body` is the subject of the error: "The remote settings document".
    BodyCeiling(std::string body, std::string key, uint64_t bytes);

    [[nodiscard]] uint64_t Bytes() const { return _bytes.Get(); }
    [[nodiscard]] const std::string& Key() const { return _bytes.Key(); }
    void Set(uint64_t bytes) { _bytes.Set(bytes); }

    /// Puts the ceiling on a request that is not sent yet.
    engine::net::WebRequest& On(engine::net::WebRequest& request) const;
    [[nodiscard]] engine::net::WebRequest On(engine::net::WebRequest&& request) const;

    /// Whether the request failed because its body passed this ceiling.
    [[nodiscard]] bool Stopped(const engine::net::WebRequest& request) const;
    /// The request's error, in this ceiling's words when it was the cause. Empty unless it failed.
    [[nodiscard]] std::string ErrorOf(const engine::net::WebRequest& request) const;
    /// "A manifest is larger than its ceiling of 33554432 bytes (ceilings.manifests)".
    [[nodiscard]] std::string Text() const;

private:
    std::string _body;
    engine::Setting<uint64_t> _bytes;
};

/// The bodies that several libraries hold. Those of one library are declared beside it.
inline BodyCeiling manifestCeiling{"A manifest", "ceilings.manifests", 32 << 20};
inline BodyCeiling fileCeiling{"A downloaded file", "ceilings.files", 512 << 20};
inline BodyCeiling simpleRequestCeiling{"The answer to a simple request", "ceilings.simpleRequests", 64 << 20};

/// What one downloaded file may hold: the length that its record gives, or else a ceiling. A body past its length is
/// something else, and is cut off as soon as that shows.
struct BodyLimit {
    /// 0 or less where the record gives none.
    int64_t length = 0;
    const BodyCeiling* otherwise = &fileCeiling;

    [[nodiscard]] static BodyLimit Manifest() { return {.otherwise = &manifestCeiling}; }

    engine::net::WebRequest& On(engine::net::WebRequest& request) const;
    /// Whether the request failed because its body passed the length or the ceiling.
    [[nodiscard]] bool Stopped(const engine::net::WebRequest& request) const;
    /// The request's error, in the ceiling's words when the ceiling stopped it. Past the length the engine's error
    /// names it.
    [[nodiscard]] std::string ErrorOf(const engine::net::WebRequest& request) const {
        return length > 0 ? request.Error() : otherwise->ErrorOf(request);
    }
};

}  // namespace lumbra
