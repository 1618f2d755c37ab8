#include "framework/log/log_entry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "base/crypto/random.h"
#include "base/exception.h"
#include "base/text/strings.h"
#include "base/text/unicode.h"

namespace lumbra::ZORVLogger {
namespace {

using Kind = LogValue::Kind;
using Pairs = std::vector<LogProperty>;

constexpr size_t kIndent = 4;
/// What comes before a member or an item, and after a key, in one piece for the common depths and lengths.
constexpr std::string_view kBreak = ",\n                                ";
constexpr std::string_view kColon = "                                : ";

void AppendUnit(std::string& out, char32_t unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += "0123456789ABCDEF"[(unit >> shift) & 0xF];
}

void AppendEscape(std::string& out, char32_t character) {
    constexpr std::u32string_view kNamed = U"\"\\\n\r\t\f\b";
    if (const size_t index = kNamed.find(character); index != kNamed.npos) {
        out += '\\';
        out += R"("\nrtfb)"[index];
    } else if (character > 0xFFFF) {
        AppendUnit(out, 0xD800 + ((character - 0x10000) >> 10));
        AppendUnit(out, 0xDC00 + (character & 0x3FF));
    } else {
        AppendUnit(out, character);
    }
}

/// Whether one of the eight bytes of a word needs an escape: a control, a quote, a backslash, DEL or one above ASCII.
bool NeedsEscape(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101;
    constexpr uint64_t kHigh = 0x8080808080808080;
    const auto hasZero = [](uint64_t bytes) { return (bytes - kOnes) & ~bytes & kHigh; };
    const uint64_t belowBlank = (word - kOnes * ' ') & ~word & kHigh;
    const uint64_t delOrAbove = (((word & ~kHigh) + kOnes) | word) & kHigh;
    return (belowBlank | delOrAbove | hasZero(word ^ (kOnes * '"')) | hasZero(word ^ (kOnes * '\\'))) != 0;
}

/// Returns the text's length in UTF-16 units. Plain runs are copied whole, eight bytes checked at a time.
size_t AppendQuoted(std::string& out, std::string_view text) {
    const auto isPlain = [](char c) { return c >= ' ' && c <= '~' && c != '"' && c != '\\'; };
    out += '"';
    size_t units = 0;
    for (size_t offset = 0; offset < text.size();) {
        const size_t start = offset;
        uint64_t word = 0;
        for (; offset + sizeof(word) <= text.size(); offset += sizeof(word)) {
            std::memcpy(&word, text.data() + offset, sizeof(word));
            if (NeedsEscape(word)) break;
        }
        // The last bytes, in one word that overlaps those already checked.
        if (offset < text.size() && offset + sizeof(word) > text.size() && text.size() >= sizeof(word)) {
            std::memcpy(&word, text.data() + text.size() - sizeof(word), sizeof(word));
            if (!NeedsEscape(word)) offset = text.size();
        }
        while (offset < text.size() && isPlain(text[offset])) ++offset;
        out.append(text, start, offset - start);
        units += offset - start;
        if (offset < text.size()) {
            const char32_t character = base::NextCodePoint(text, offset);
            units += character > 0xFFFF ? 2 : 1;
            AppendEscape(out, character);
        }
    }
    out += '"';
    return units;
}

/// Lays out one object or list, with a member on each line.
class Block {
public:
    Block(std::string& out, char opening, size_t depth) : _out(out), _depth(depth) { _out += opening; }

    void BeginItem() {
        const size_t skip = _isEmpty ? 1 : 0;  // No comma before the first.
        const size_t indent = (_depth + 1) * kIndent;
        if (indent <= kBreak.size() - 2) {
            _out.append(kBreak.substr(skip, 2 - skip + indent));
        } else {
            _out.append(kBreak.substr(skip, 2 - skip)).append(indent, ' ');
        }
        _isEmpty = false;
    }

    /// Colons line up with that of the longest key so far.
    void BeginMember(std::string_view key) {
        BeginItem();
        const size_t length = AppendQuoted(_out, key);
        _longestKey = std::max(_longestKey, length);
        const size_t padding = _longestKey - length + 1;
        if (padding <= kColon.size() - 2) {
            _out.append(kColon.substr(kColon.size() - 2 - padding));
        } else {
            _out.append(padding, ' ').append(": ");
        }
    }

    void End(char closing) {
        _out += '\n';
        _out.append(_depth * kIndent, ' ');
        _out += closing;
    }

private:
    std::string& _out;
    size_t _depth;
    size_t _longestKey = 0;
    bool _isEmpty = true;
};

void AppendValue(std::string& out, const LogValue& value, size_t depth);

void AppendMap(std::string& out, const Pairs& pairs, size_t depth) {
    Block block(out, '{', depth);
    for (const auto& [key, value] : pairs) {
        block.BeginMember(key);
        AppendValue(out, value, depth + 1);
    }
    block.End('}');
}

void AppendList(std::string& out, const Pairs& items, size_t depth) {
    Block block(out, '[', depth);
    for (const LogProperty& item : items) {
        block.BeginItem();
        AppendValue(out, item.value, depth + 1);
    }
    block.End(']');
}

void AppendNumber(std::string& out, const std::string& text) {
    // JSON has no numbers for "NaN" and "Infinity".
    if (text.empty() || !base::IsAsciiDigit(text.back())) {
        AppendQuoted(out, text);
    } else {
        out += text;
    }
}

void AppendValue(std::string& out, const LogValue& value, size_t depth) {
    switch (value.kind) {
        case Kind::Null: out += "null"; break;
        case Kind::Boolean: out += value.text == "True" ? "true" : "false"; break;
        case Kind::Number: AppendNumber(out, value.text); break;
        case Kind::Text: AppendQuoted(out, value.text); break;
        case Kind::List: AppendList(out, value.children, depth); break;
        case Kind::Map: AppendMap(out, value.children, depth); break;
    }
}

bool FitsDepth(const Pairs& pairs, int levels) {
    return pairs.empty() || (levels > 0 && std::all_of(pairs.begin(), pairs.end(), [&](const LogProperty& pair) {
                                 return FitsDepth(pair.value.children, levels - 1);
                             }));
}

}  // namespace

LogEntry::LogEntry(std::string eventName, base::DateTime utc)
    : uuid(base::NewUuid()), time(TimeTextOf(utc)), event_name(std::move(eventName)) {}

LogEntry& LogEntry::SetEvent(std::string eventName) {
    event_name = std::move(eventName);
    return *this;
}

LogEntry& LogEntry::AddProperties(LogProperties props) {
    properties.Merge(std::move(props));
    return *this;
}

void LogEntry::AppendJson(std::string& out) const { AppendEntryJson(out, uuid, time, event_name, {}, properties); }

std::string_view TimeTextOf(base::DateTime utc) {
    // Plain data, so that nothing of it is destroyed before the entries that the process writes as it ends.
    thread_local int64_t second = -1;
    thread_local std::array<char, 32> text;
    thread_local size_t length = 0;
    const int64_t ticks = utc.Ticks();
    if (ticks / base::Duration::period::den != second) {
        const std::string formatted = utc.ToString(LogEntry::kTimeFormat);
        length = std::min(formatted.size(), text.size());
        std::copy_n(formatted.begin(), length, text.begin());
        second = ticks / base::Duration::period::den;
    } else if (length >= 3) {
        const int millisecond = utc.Millisecond();
        char* const digits = text.data() + length - 3;
        digits[0] = static_cast<char>('0' + millisecond / 100);
        digits[1] = static_cast<char>('0' + millisecond / 10 % 10);
        digits[2] = static_cast<char>('0' + millisecond % 10);
    }
    return {text.data(), length};
}

void AppendEntryJson(std::string& out, std::string_view uuid, std::string_view time, std::string_view eventName,
                     std::span<const PropertyRef> standard, const LogProperties& own) {
    out += '\n';
    Block block(out, '{', 0);
    block.BeginMember("uuid");
    AppendQuoted(out, uuid);
    block.BeginMember("time");
    AppendQuoted(out, time);
    block.BeginMember("event_name");
    AppendQuoted(out, eventName);
    block.BeginMember("properties");
    Block properties(out, '{', 1);
    const auto member = [&](std::string_view key, const LogValue& value) {
        properties.BeginMember(key);
        AppendValue(out, value, 2);
    };
    for (const auto& [key, value] : standard) {
        const LogValue* mine = own.Find(key);
        member(key, mine ? *mine : *value);
    }
    for (const auto& [key, value] : own.Pairs()) {
        if (std::ranges::none_of(standard, [&](const PropertyRef& pair) { return pair.first == key; })) {
            member(key, value);
        }
    }
    properties.End('}');
    block.End('}');
}

void LogEntry::CheckDepth(const LogProperties& props) {
    if (!FitsDepth(props.Pairs(), kMaxDepth)) throw base::ArgumentError("The log properties are nested too deeply.");
}

}  // namespace lumbra::ZORVLogger
