#pragma once

#include <string>

#include "engine/ui/bindable_event.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/text/text.h"

namespace engine::ui {

/// One line of text that the user edits while the field has the focus.
///
/// It takes typed and composed text, pastes with Control+V, and scrolls to keep the caret in sight. Main thread only.
class TextInput : public Selectable {
public:
    /// Shows the text. The field turns its tags and wrapping off.
    base::Handle<Text> label;
    /// Enabled while there is nothing to show.
    base::Handle<Graphic> placeholder;
    /// In code points; 0 for no limit.
    int characterLimit = 0;
    /// Shows an asterisk for each character.
    bool password = false;
    BindableEvent<std::string> onValueChanged;
    /// Raised when the field loses the focus, which Return and Escape take from it too.
    BindableEvent<std::string> onEndEdit;

    [[nodiscard]] std::string GetText() const;
    /// Drops control characters and what is over the limit, and puts the caret at the end. A change raises
    /// `onValueChanged`.
    void SetText(const std::string& text);

    [[nodiscard]] bool IsEditing() const { return _editing; }
    /// How many code points lie before the caret.
    [[nodiscard]] std::size_t CaretPosition() const { return _caretPosition; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnKey(Key key) override;
    void OnText(std::string_view text) override;
    void OnComposition(std::string_view text) override;

    static void Reflect(base::TypeBuilder<TextInput>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    /// Puts as much of `text` as is allowed in the place of the code points from `begin` to `end`.
    void Replace(std::size_t begin, std::size_t end, std::string_view text);
    void MoveCaret(std::size_t position);
    void ShowText();
    void ShowCaret();

    std::u32string _text;
    std::u32string _composition;
    std::size_t _caretPosition = 0;
    /// The first character that the label has room for.
    std::size_t _firstShown = 0;
    bool _editing = false;
    double _blinkStart = 0;
    base::Handle<Graphic> _caret;
};

}  // namespace engine::ui
