/*
 * Edits one line of text held as code points and mirrors it into a label. Keys, typed text and
 * pastes go through Replace or MoveCaret, which keep the caret within the text and refresh the
 * label through ShowText. Text still being composed is held apart and only merged into what is
 * shown. The late update repeats ShowText and then places the caret, which relies on the scroll
 * position that ShowText has just settled.
 */
#include "engine/ui/text/text_input.h"

#include <algorithm>

#include "base/text/unicode.h"
#include "engine/loop/time.h"
#include "engine/ui/display/screen.h"
#include "engine/ui/input/input.h"

namespace engine::ui {
namespace {

constexpr float kCaretWidth = 2;
constexpr float kBlinkPeriod = 1;

bool IsControl(char32_t character) { return character < 0x20 || character == 0x7F; }

/// The part of `text` that fits the label and holds `caret`. `first` moves no further than that takes.
std::u32string_view VisiblePart(const Text& label, std::u32string_view text, std::size_t caret, std::size_t& first) {
    first = std::min(first, caret);
    float room = label.Rectangle().Size().x;
    const auto take = [&](std::size_t index) {
        const float advance = label.AdvanceOf(text[index]);
        if (advance > room) return false;
        room -= advance;
        return true;
    };

    // Grows outward from the caret while there is room: back to the old start, then forward, then
    // further back to fill what is left. With ten characters of 10 units, a label 50 wide, an old
    // start of 0 and the caret at 8, it takes characters 7 down to 3, so the view starts at 3.
    std::size_t begin = caret;
    std::size_t end = caret;
    while (begin > first && take(begin - 1)) --begin;
    while (end < text.size() && take(end)) ++end;
    while (begin > 0 && take(begin - 1)) --begin;
    first = begin;
    return text.substr(begin, end - begin);
}

/// The position between two characters that is nearest to `x`.
std::size_t GapAt(const TextLayout& layout, float x) {
    // Counts the characters whose middle lies left of `x`. With two characters 10 wide, 14 gives
    // position 1 and 16 gives position 2.
    return std::count_if(layout.characters.begin(), layout.characters.end(),
                         [x](const PlacedCharacter& placed) { return placed.x + placed.advance / 2 < x; });
}

base::Handle<Graphic> MakeCaret(Text& label) {
    const auto object = SceneObject::Create("Caret");
    object->GetTransform().SetParent(&label.GetTransform(), Keep::Local);
    const auto caret = object->AddComponent<Graphic>();
    // Keeps the caret from catching pointer hits meant for the field.
    caret->raycastTarget = false;
    caret->SetColor(label.GetColor());
    caret->Rectangle().SetAnchors({0, 1}, {0, 1});
    caret->Rectangle().SetPivot({0.5f, 1});
    return caret;
}

}  // namespace

std::string TextInput::GetText() const { return base::ToUtf8(_text); }

void TextInput::SetText(const std::string& text) { Replace(0, _text.size(), text); }

void TextInput::Replace(std::size_t begin, std::size_t end, std::string_view text) {
    std::u32string added = base::ToCodePoints(text);
    std::erase_if(added, IsControl);
    if (characterLimit > 0) {
        // What stays counts against the limit first. With a limit of 5, replacing "bc" in "abcd"
        // by "wxyz" keeps 2 and leaves room for "wxy". If the limit is already exceeded, nothing
        // is added, but the range is still removed.
        const auto kept = std::ssize(_text) - static_cast<std::ptrdiff_t>(end - begin);
        added.resize(std::clamp<std::ptrdiff_t>(characterLimit - kept, 0, std::ssize(added)));
    }

    // Compared before the text is replaced. Backspace at the start gives an empty range and an
    // empty replacement, so it raises nothing.
    const bool changes = _text.compare(begin, end - begin, added) != 0;
    _text.replace(begin, end - begin, added);
    MoveCaret(begin + added.size());
    // Filling a template or its copy is no change that anyone should hear of.
    if (changes && !Owner().IsDormant()) onValueChanged.Raise(GetText());
}

void TextInput::MoveCaret(std::size_t position) {
    _caretPosition = std::min(position, _text.size());
    // Restarting the blink shows the caret at once after each move.
    _blinkStart = Time::Unscaled();
    if (IsActiveAndEnabled()) ShowText();
}

void TextInput::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    // Composed text in the label would shift the positions that the click is mapped to.
    if (!IsUsable() || !label || !_composition.empty()) return;
    if (const auto point = label->Rectangle().ScreenToLocal(event.position, event.pressCamera)) {
        MoveCaret(_firstShown + GapAt(label->Layout(), point->x - label->Rectangle().LocalRect().x));
    }
}

void TextInput::OnFocusGained() {
    _editing = IsUsable();
    MoveCaret(_caretPosition);
}

void TextInput::OnFocusLost() {
    // Lets this run twice: OnDisable calls it directly, and `onEndEdit` is still raised once per
    // edit. Clearing the flag first also makes ShowText scroll back to the start.
    if (!std::exchange(_editing, false)) return;
    _composition.clear();
    if (_caret) Destroy(&_caret->Owner());
    _caret.Reset();
    ShowText();
    onEndEdit.Raise(GetText());
}

void TextInput::OnKey(Key key) {
    // While text is being composed, the keys are the input method's.
    if (!_editing || !_composition.empty()) return;
    // The comparisons add or subtract 0 at either end of the text, so neither position leaves it.
    const std::size_t before = _caretPosition - (_caretPosition > 0);
    const std::size_t after = _caretPosition + (_caretPosition < _text.size());
    switch (key) {
        case Key::Left: return MoveCaret(before);
        case Key::Right: return MoveCaret(after);
        case Key::Home: return MoveCaret(0);
        case Key::End: return MoveCaret(_text.size());
        case Key::Backspace: return Replace(before, _caretPosition, "");
        case Key::Delete: return Replace(_caretPosition, after, "");
        case Key::Return:
        case Key::Escape: return Focus::Set({});
        case Key::V:
            if (Input::Held(Key::LeftControl) || Input::Held(Key::RightControl)) OnText(Clipboard::Text());
            return;
        default: return;
    }
}

void TextInput::OnText(std::string_view text) {
    if (!_editing) return;
    // The committed text takes the place of the composition. Were it cleared after Replace, the
    // label would show both for a moment.
    _composition.clear();
    Replace(_caretPosition, _caretPosition, text);
}

void TextInput::OnComposition(std::string_view text) {
    if (!_editing) return;
    _composition = base::ToCodePoints(text);
    std::erase_if(_composition, IsControl);
    MoveCaret(_caretPosition);
}

void TextInput::OnEnable() {
    Selectable::OnEnable();
    ShowText();
}

void TextInput::OnDisable() {
    Selectable::OnDisable();
    if (_editing) Focus::Set({});
    OnFocusLost();
}

void TextInput::OnLateUpdate() {
    Selectable::OnLateUpdate();
    if (_editing && !IsUsable()) Focus::Set({});
    // The label's size and font are not the field's to watch, so what fits is worked out afresh.
    ShowText();
    if (_editing && label) ShowCaret();
}

void TextInput::ShowText() {
    std::u32string shown = _text;
    // Goes into a copy, so composed text neither counts against the limit nor raises a change. The
    // caret must not lie past the end of `_text` here.
    shown.insert(_caretPosition, _composition);
    if (password) shown.assign(shown.size(), U'*');
    if (placeholder) placeholder->SetEnabled(shown.empty());
    if (!label) return;

    label->SetRichText(false);
    label->SetWrap(false);
    // Outside editing, position 0 brings the view back to the start of the text.
    const std::size_t caret = _editing ? _caretPosition + _composition.size() : 0;
    label->SetText(base::ToUtf8(VisiblePart(*label, shown, caret, _firstShown)));
}

void TextInput::ShowCaret() {
    if (!_caret) _caret = MakeCaret(*label);
    const TextLayout layout = label->Layout();
    const TextLine& line = layout.lines.front();
    // Cannot go below zero, as VisiblePart starts no later than the caret. An index past the last
    // shown character puts the caret at the line's end, which also covers an empty label.
    const std::size_t index = _caretPosition + _composition.size() - _firstShown;
    const float x = index < layout.characters.size() ? layout.characters[index].x : line.left + line.width;

    // The layout counts downward from the top, while anchored positions count upward.
    _caret->Rectangle().SetAnchoredPosition({x, -line.top});
    _caret->Rectangle().SetSizeDelta({kCaretWidth, line.height});
    _caret->SetEnabled(Repeat(Time::Unscaled() - _blinkStart, kBlinkPeriod) < kBlinkPeriod / 2);
}

}  // namespace engine::ui
