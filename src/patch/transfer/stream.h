#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/files/integrity.h"
#include "engine/async/cancel.h"
#include "engine/net/message.h"
#include "patch/records/resource_info.h"
#include "patch/transfer/write.h"

// How a patch file reaches the disk: its bytes go to a file beside the target as they arrive, measured and hashed on
// the pool, and replace the target only once they are whole and sound. Nothing here logs; the caller is told what
// happened.

namespace lumbra::PatchDownloader {

/// What a streamed body is to become.
struct StreamTarget {
    std::string path;
    /// A length above 0 also cuts off a longer body the moment it grows past it.
    base::ExpectedContent expected;
    /// Where the whole can be checked (a length and an MD5 digest): what it is to become, as a text. The bytes of an
    /// attempt that is cut short then stay beside the target, under a name drawn from this, and the next attempt asks
    /// for the rest. So bytes meant for one version can never continue those of another.
    std::string resumeKey;

    /// For a manifest's entry, resumable when the entry allows it.
    [[nodiscard]] static StreamTarget Of(const ResourceInfo& resource, std::string path);
};

struct StreamOptions {
    /// Time without progress; 0 is none.
    double idleSeconds = 0;
    engine::net::Fields headers;
    std::optional<WriteGate> gate;
    base::Flush flush = base::Flush::Deferred;
};

struct StreamResult {
    /// What became of the body; absent when there was none to judge: no answer, an error status, a time-out or a cut.
    std::optional<WriteResult> written;
    /// 0 without an answer.
    int status = 0;
    std::string error;
    /// The body came slower than its floor; `error` then says how slow.
    bool isTooSlow = false;
    /// The attempt asked for the rest of the bytes kept before, and the answer showed that they cannot be continued:
    /// a 416, or a 206 whose range or whole the handler refused. They are gone, and the next attempt asks for all.
    bool keptIsGone = false;

    explicit operator bool() const { return written && *written; }
};

/// Where the bytes of an attempt at `target` gather, when they are kept.
[[nodiscard]] std::string PartialPathOf(const StreamTarget& target);
/// Whether the path is one of `PartialPathOf`.
[[nodiscard]] bool IsPartialFile(std::string_view path);
/// Removes every kept partial file below the folder, once nothing is left to resume. Never throws.
void SweepPartialFiles(const std::string& folder);

/// One GET, which goes on from the bytes that an earlier attempt kept when the mirror serves the rest. What the handler
/// refuses or cannot write is removed, so that the next attempt starts afresh. A cancellation aborts the request and
/// throws CancelledError; so does stopping the routine, without the error.
Task<StreamResult> StreamToFile(std::string url, StreamTarget target, StreamOptions options,
                                engine::CancelToken cancel = {});

}  // namespace lumbra::PatchDownloader
