#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/callback.h"
#include "engine/ui/text/text.h"

namespace lumbra::Framework {

/// Reveals a rich text on a label, one character at a time. Every prefix is shown with its open tags closed.
///
/// A reader that is owned by a shared pointer may be dropped while it reads: its timer keeps it. Main thread only.
class TextReader : public base::Object {
public:
    static constexpr std::size_t Capacity = 4;

    base::Handle<engine::ui::Text> uiText;
    std::string text;
    /// Real seconds between two characters.
    float interval = 0;
    /// Dispatched when reading ends, and when there is nothing to read.
    uint32_t eventID = 0;
    /// Runs when reading ends, before the event.
    base::Callback<void()> complete;

    TextReader() { _unclosingTag.reserve(Capacity); }

    /// True while paused too.
    [[nodiscard]] bool isReading() const { return _count >= 0; }

    void Start();
    void Pause();
    /// An idle reader begins anew.
    void Resume();
    /// Ends the reading at once, with the whole text shown.
    void Stop();

private:
    void Next();
    /// Both get what stands between the brackets, without the slash.
    void ReadOpeningTag(std::u32string_view tag);
    void ReadClosingTag(std::u32string_view name);
    void AddUnclosingTag(std::u32string_view prefix);
    void SetText(std::string shown);

    /// The length of the shown prefix in code points; -1 when idle.
    std::ptrdiff_t _count = -1;
    uint32_t _invokeID = 0;
    /// The names of the prefix's open tags, outermost first.
    std::vector<std::string> _unclosingTag;
};

}  // namespace lumbra::Framework
