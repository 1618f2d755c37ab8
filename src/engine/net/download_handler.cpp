#include "engine/net/download_handler.h"

#include "base/files/files.h"
#include "base/text/parse.h"
#include "base/text/strings.h"

namespace engine::net {

std::optional<ContentRange> ParseContentRange(std::string_view text) {
    text = base::Trim(text);
    const size_t dash = text.find('-'), slash = text.find('/');
    if (!text.starts_with("bytes ") || slash == text.npos || dash > slash) return std::nullopt;
    const auto first = base::TryParse<uint64_t>(text.substr(6, dash - 6));
    const auto last = base::TryParse<uint64_t>(text.substr(dash + 1, slash - dash - 1));
    const std::string_view size = text.substr(slash + 1);
    const auto known = base::TryParse<uint64_t>(size);
    if (!first || !last || *last < *first || (size != "*" && !(known && *known > *last))) return std::nullopt;
    return ContentRange{*first, *last, known};
}

RangeAnswer JudgeRangeAnswer(const ResponseHead& head, uint64_t offset, std::optional<ContentRange>* range) {
    if (head.status == 200) return RangeAnswer::Whole;
    if (head.status != 206) return RangeAnswer::Other;
    const auto given = ParseContentRange(FindHeader(head.headers, "Content-Range").value_or(""));
    if (!given || given->first != offset) return RangeAnswer::Other;
    if (range) *range = given;
    return RangeAnswer::Rest;
}

bool AppendingFileHandler::OnHead(const ResponseHead& head) {
    using Mode = base::FileWriter::Mode;
    switch (JudgeRangeAnswer(head, base::FileSize(_path).value_or(0))) {
        case RangeAnswer::Whole: _file.emplace(_path, Mode::Truncate); return true;
        case RangeAnswer::Rest: _file.emplace(_path, Mode::Append); return true;
        case RangeAnswer::Other: return false;
    }
    return false;
}

bool AppendingFileHandler::OnBlock(std::string_view block) {
    _file->Write(block);
    return true;
}

void AppendingFileHandler::OnComplete() { _file->Close(); }

}  // namespace engine::net
