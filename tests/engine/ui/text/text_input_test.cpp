/*
 * Types into a single-line field with simulated keys, pastes and compositions, and checks the
 * shown label, the caret and the events. The fixture wires a label and a placeholder to the field
 * and appends the text of each change and each ended edit to `changes` and `ends`. Expected lists
 * therefore show both the texts and how often an event was raised. Keys and text count only while
 * the field has the focus, so a test clicks it first.
 */
#include "engine/ui/text/text_input.h"

#include <gmock/gmock.h>

#include "engine/ui/display/screen.h"
#include "support/engine/engine_test.h"
#include "support/engine/ui_driver.h"

namespace engine::ui {
namespace {

using support::AddElement;
using support::Click;
using support::PressKey;
using support::Send;
using support::TypeText;
using testing::ElementsAre;

/// The label has room for five Chinese characters.
class TextInputTest : public support::EngineTest {
protected:
    TextInputTest() {
        label.SetFontSize(20);
        field.label = &label;
        field.placeholder = &AddElement<Text>(field);
        field.onValueChanged += [this](const std::string& text) { changes.push_back(text); };
        field.onEndEdit += [this](const std::string& text) { ends.push_back(text); };
        Step();
    }

    // The field ends its edit as it goes, so it must go before the lists do.
    ~TextInputTest() override { ShutDown(); }

    TextInput& field = AddElement<TextInput>(support::MakeCanvas(), {}, {100, 30});
    Text& label = AddElement<Text>(field, {}, {100, 30});
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

TEST_F(TextInputTest, EditsByCodePointWhileItHasTheFocus) {
    TypeText("lost");
    EXPECT_TRUE(field.placeholder->IsEnabled());
    Click(field);
    TypeText("张a三");
    PressKey(Key::Left);
    // The caret stands between "a" and "三", so "a" goes. The Backspace after Home has nothing
    // before it and raises no event, and Delete then removes "张".
    PressKey(Key::Backspace);
    PressKey(Key::Home);
    PressKey(Key::Backspace);
    PressKey(Key::Delete);
    TypeText("李");
    EXPECT_THAT(changes, ElementsAre("张a三", "张三", "三", "李三"));
    EXPECT_EQ(label.GetText(), "李三");
    EXPECT_FALSE(field.placeholder->IsEnabled());

    // Three ways to end an edit follow: Return, a click elsewhere and switching the object off.
    // Each reports the text once.
    PressKey(Key::Return);
    TypeText("lost");
    Click(field);
    support::ClickAt({5, 5});
    Click(field);
    field.Owner().SetActive(false);
    EXPECT_THAT(ends, ElementsAre("李三", "李三", "李三"));
}

TEST_F(TextInputTest, ShowsACompositionWithoutTakingIt) {
    Click(field);
    TypeText("好");
    Send(TextEntry{"ni", true});
    // While a composition is open, these keys belong to the input method: they neither delete "好"
    // nor end the edit. The composed letters appear in the label but raise no change.
    PressKey(Key::Backspace);
    PressKey(Key::Return);
    EXPECT_EQ(label.GetText(), "好ni");
    TypeText("你");
    EXPECT_EQ(label.GetText(), "好你");
    EXPECT_THAT(changes, ElementsAre("好", "好你"));
}

TEST_F(TextInputTest, MasksLimitsAndCleansWhatIsPasted) {
    field.password = true;
    field.characterLimit = 4;
    Clipboard::SetText("密\r\n码123");
    Click(field);
    Send(KeyChange{Key::LeftControl});
    // The line break is removed first and the limit applied after, so "密码123" becomes "密码12". The
    // typed "x" finds the field full and raises no event. The mask has one star per character, not
    // per byte.
    PressKey(Key::V);
    TypeText("x");
    EXPECT_THAT(changes, ElementsAre("密码12"));
    EXPECT_EQ(label.GetText(), "****");
}

TEST_F(TextInputTest, ScrollsToABlinkingCaretThatAClickMoves) {
    field.SetText("一二三四五六七八");
    EXPECT_EQ(label.GetText(), "一二三四五");
    Click(field);
    PressKey(Key::End);
    EXPECT_EQ(label.GetText(), "四五六七八");

    // The label now starts with the fourth character and each is 20 wide, so the gap after the
    // fifth lies 40 from the left edge, 10 left of the centre. A click 3 further right is still
    // nearer to that gap than to the next.
    const Vector2 afterFifth = support::CenterOf(field) + Vector2{-10, 0};
    support::ClickAt(afterFifth + Vector2{3, 0});
    EXPECT_EQ(field.CaretPosition(), 5u);
    EXPECT_EQ(support::PixelAt(afterFifth).r, 255);
    // After 0.6 seconds the caret is in the dark half of its blink.
    Advance(0.6);
    EXPECT_LT(support::PixelAt(afterFifth).r, 100);
}

TEST_F(TextInputTest, TakesNothingWhileLocked) {
    Click(field);
    field.SetInteractable(false);
    // The lock takes effect in this frame and ends the edit with the empty text. The click after
    // it starts no new edit, so `ends` keeps one entry.
    Step();
    Click(field);
    TypeText("a");
    EXPECT_EQ(field.GetText(), "");
    EXPECT_THAT(ends, ElementsAre(""));
}

}  // namespace
}  // namespace engine::ui
