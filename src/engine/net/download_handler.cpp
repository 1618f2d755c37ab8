#include "engine/net/download_handler.h"

#include "base/files/files.h"

namespace engine::net {

bool AppendingFileHandler::OnHead(const ResponseHead& head) {
    using Mode = base::FileWriter::Mode;
    if (head.status == 200) {
        _file.emplace(_path, Mode::Truncate);
    } else if (head.status == 206) {
        const auto continuation = "bytes " + std::to_string(base::FileSize(_path).value_or(0)) + "-";
        if (!FindHeader(head.headers, "Content-Range").value_or("").starts_with(continuation)) return false;
        _file.emplace(_path, Mode::Append);
    }
    return _file.has_value();
}

bool AppendingFileHandler::OnBlock(std::string_view block) {
    _file->Write(block);
    return true;
}

void AppendingFileHandler::OnComplete() { _file->Close(); }

}  // namespace engine::net
