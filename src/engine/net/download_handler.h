#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/files/streams.h"
#include "engine/net/message.h"

namespace engine::net {

/// Takes a request's body as it arrives, in place of memory. It is called on the main thread, and the transfer waits
/// for it when it falls behind. Answering false, or throwing, ends the request as a failure that keeps its status.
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
