#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/async/cancel.h"
#include "engine/net/message.h"
#include "engine/platform/settings.h"
#include "framework/net/body_ceiling.h"
#include "framework/net/body_floor.h"
#include "patch/records/resource_info.h"
#include "patch/transfer/write.h"

// How every body is fetched: one GET for each URL, into memory. Nothing here logs; the caller is told what happened.

namespace lumbra::PatchDownloader {

/// What is said of a body that fails the entry's length or digest.
[[nodiscard]] std::string MismatchText(base::Integrity integrity);
/// The length and the MD5 digest of the entry, as far as it states them.
[[nodiscard]] BodyCheck CheckAgainst(const ResourceInfo& resource);
/// Refuses an empty answer or a web page in place of a manifest.
[[nodiscard]] BodyCheck CheckIsManifest();

struct FetchOptions {
    /// For the whole request, and for a stretch without progress; 0 is none.
    double timeoutSeconds = 0;
    double idleSeconds = 0;
    engine::net::Fields headers;
    /// A body that it refuses fails its URL.
    BodyCheck check;
    /// A longer body fails its URL as soon as it grows past this, counted after decoding. Every body here is held
    /// whole, so there is always one: the files' ceiling unless the caller gives another.
    BodyLimit limit;
    /// A file's body, which must keep to the floor of `WithBodyFloor`.
    bool hasFloor = false;
    /// The body waits in the MD5 lanes from the moment it is whole, for a check of its digest, and comes in `offered`
    /// instead of `body`.
    bool offersBody = false;
    /// Where the body goes: it is written there on the pool as soon as it has arrived, without a trip through the main
    /// thread in between, and checked by the write's own check alone, so `check` must then be empty (ArgumentError).
    /// `FetchResult::written` tells how that went.
    struct WriteTo {
        std::string path;
        WriteOptions options;
    };
    std::optional<WriteTo> writeTo;

    /// The three headers that the mirrors expect of the download service.
    [[nodiscard]] static FetchOptions ForMirror(double timeoutSeconds);
    /// A patch file from a mirror, held in memory: the mirror's headers, a time-out without progress, the floor, and
    /// the body no longer than the entry, or than the ceiling where the entry states no length.
    [[nodiscard]] static FetchOptions ForFile(const ResourceInfo& resource, double idleSeconds);
    /// What the batch strategies use: 60 s without progress, the floor, no cache, and the body no longer than the
    /// entry and checked against it.
    [[nodiscard]] static FetchOptions ForStrategy(const ResourceInfo& resource);
};

struct FetchResult {
    /// Absent on failure, and when the body was offered or written.
    std::optional<std::string> body;
    base::OfferedBytes offered;
    /// 0 without an answer.
    int status = 0;
    std::string error;
    /// The body grew past `limit`; `error` then says which body and which ceiling.
    bool isTooLarge = false;
    /// The body came slower than its floor; `error` then says how slow.
    bool isTooSlow = false;
    /// What became of a body that arrived for `writeTo`.
    std::optional<WriteResult> written;
};

/// A cancellation aborts the request and throws CancelledError; so does stopping the routine, without the error.
Task<FetchResult> Fetch(std::string url, FetchOptions options, engine::CancelToken cancel = {});

/// The body of the first URL that serves a sound one. Each is tried once.
Task<std::optional<std::string>> FetchFirst(
    std::vector<std::string> urls, FetchOptions options, engine::CancelToken cancel = {},
    Callback<void(const std::string& url, const FetchResult& result)> onFailure = nullptr);

}  // namespace lumbra::PatchDownloader
