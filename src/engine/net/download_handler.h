#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/files/streams.h"
#include "engine/net/message.h"

namespace engine::net {

/// Takes a request's body as it arrives, in place of memory. It is called on the thread that `WebRequest::SetHandler`
/// names, one call at a time and in order, and the transfer waits for it when it falls behind. Answering false, or
/// throwing, ends the request as a failure that keeps its status. Once a request has ended, no further call begins.
class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;

    /// Once, before any block, also for an error status. The request's `Status` is set by then.
    virtual bool OnHead(const ResponseHead&) { return true; }
    /// What arrived before a connection broke is still delivered.
    virtual bool OnBlock(std::string_view block) = 0;
    /// After the last block of a successful request, before those who await it go on.
    virtual void OnComplete() {}
};

/// What an answer to a request for a file from byte `offset` on brings: the rest of it (a 206 whose range begins
/// there), the whole of it again (a 200), or neither, such as an error page or another range.
enum class RangeAnswer : uint8_t { Rest, Whole, Other };

/// A "Content-Range" of bytes: "bytes 100-199/200", or with "*" for a size that the server does not know.
struct ContentRange {
    uint64_t first = 0;
    uint64_t last = 0;
    std::optional<uint64_t> size;
};

/// Gives the range of a 206 that is the rest in `range`, for a caller that looks further at it.
[[nodiscard]] RangeAnswer JudgeRangeAnswer(const ResponseHead& head, uint64_t offset,
                                           std::optional<ContentRange>* range = nullptr);

[[nodiscard]] std::optional<ContentRange> ParseContentRange(std::string_view text);

/// Appends the body to a file, for a request that asks for the rest of it with a range. An error page is never
/// written, and the file starts afresh when the server sends the whole after all.
class AppendingFileHandler final : public DownloadHandler {
public:
    explicit AppendingFileHandler(std::string path) : _path(std::move(path)) {}

    bool OnHead(const ResponseHead& head) override;
    bool OnBlock(std::string_view block) override;
    void OnComplete() override;

private:
    std::string _path;
    std::optional<base::FileWriter> _file;
};

}  // namespace engine::net
