/*
 * Shows a growing prefix of a text on a label, driven by a repeating timer. Start resets the
 * position, and Resume sets up the timer that calls Next. Each tick moves past any tags and one
 * character, keeps the stack of open tags in step, and shows the prefix with those tags closed.
 * Once the prefix would cover the whole text, Stop shows it and reports the end.
 */
#include "ui/text/text_reader.h"

#include <algorithm>
#include <optional>

#include "base/text/format.h"
#include "base/text/unicode.h"
#include "framework/events/event_center.h"
#include "framework/timing/invocation.h"

namespace lumbra::Framework {
namespace {

/// What stands between the brackets of a tag at `position`. A "<" without a ">" of its own is a plain character.
std::optional<std::u32string_view> TagAt(std::u32string_view text, std::ptrdiff_t position) {
    // An idle reader that is resumed asks for position -1 on its first tick, which must count as
    // no tag.
    if (position < 0 || position >= std::ssize(text) || text[position] != '<') return {};
    const std::u32string_view rest = text.substr(position + 1);
    const auto end = rest.find_first_of(U"<>");
    if (end == rest.npos || rest[end] != '>') return {};
    return rest.substr(0, end);
}

}  // namespace

void TextReader::Start() {
    if (!uiText || text.empty()) {
        EventCenter::Dispatch(eventID);
        return;
    }
    _count = 0;
    _unclosingTag.clear();
    Resume();
}

void TextReader::Pause() { Invocation::Cancel(_invokeID); }

void TextReader::Resume() {
    // Cancels the old timer, or two would advance the same count.
    Pause();
    _invokeID = Invocation::InvokeRepeating(base::Bind(this, [this, kept = Pin()] { Next(); }), 0, interval);
}

void TextReader::Stop() {
    if (!isReading()) return;
    // Cancelling the timer may drop the last other owner of this reader, and the members are still
    // used after that.
    const auto kept = Pin();
    _unclosingTag.clear();
    // Idle before `complete` runs, so that the callback can start a new reading.
    _count = -1;
    SetText(text);
    Pause();
    Exec::Ex(complete);
    EventCenter::Dispatch(eventID);
}

void TextReader::Next() {
    const std::u32string whole = base::ToCodePoints(text);
    ++_count;
    // Tags take no tick of their own: they appear with the character that follows them.
    while (const auto tag = TagAt(whole, _count - 1)) {
        if (tag->starts_with(U'/')) {
            ReadClosingTag(tag->substr(1));
        } else {
            ReadOpeningTag(*tag);
        }
        // Adds the two brackets. In "<b>Hi</b>" the first tick goes from 1 to 4 and shows
        // "<b>H</b>".
        _count += std::ssize(*tag) + 2;
    }
    if (_count >= std::ssize(whole)) return Stop();
    AddUnclosingTag(std::u32string_view(whole).substr(0, _count));
}

void TextReader::ReadOpeningTag(std::u32string_view tag) {
    _unclosingTag.push_back(base::ToUtf8(tag.substr(0, tag.rfind(U'='))));
}

void TextReader::ReadClosingTag(std::u32string_view name) {
    const auto innermost = std::find(_unclosingTag.rbegin(), _unclosingTag.rend(), base::ToUtf8(name));
    if (innermost != _unclosingTag.rend()) _unclosingTag.erase(std::next(innermost).base());
}

void TextReader::AddUnclosingTag(std::u32string_view prefix) {
    std::string shown = base::ToUtf8(prefix);
    for (auto name = _unclosingTag.rbegin(); name != _unclosingTag.rend(); ++name)
        shown += base::Format("</{0}>", *name);
    SetText(std::move(shown));
}

void TextReader::SetText(std::string shown) {
    if (uiText) uiText->SetText(std::move(shown));
}

}  // namespace lumbra::Framework
