/*
 * Checks text that appears bit by bit, first through a bare TextReader and then through the
 * dialogue components TypeWriter and PlayText. Both fixtures set the time scale to zero, so typing
 * has to run on unscaled time. The reader tests collect completions and events as letters in one
 * string, and the dialogue tests count stops, so a missing, doubled or misplaced report fails the
 * comparison. Times are chosen to fall between two expected characters, not on one.
 */
#include <gmock/gmock.h>

#include "engine/loop/time.h"
#include "framework/events/event_center.h"
#include "support/ui/widget_test.h"
#include "ui/components/fade.h"
#include "ui/text/text_reader.h"
#include "ui/text/typed_dialogue.h"

namespace lumbra {
namespace {

using engine::ui::Text;
using Framework::TextReader;

class TextReaderTest : public support::WidgetTest {
protected:
    TextReaderTest() {
        engine::Time::SetScale(0);
        // The number matches the eventID that ReaderOf gives its readers, so each finished reader
        // is noted here.
        EventCenter::Observe(9U, base::Callback<void()>([this] { reports += "e"; }));
    }

    // Builds a reader wired to the shared label and to reports. It is not started, so a test can
    // still change the interval.
    std::shared_ptr<TextReader> ReaderOf(std::string text) {
        auto reader = std::make_shared<TextReader>();
        reader->uiText = &label;
        reader->text = std::move(text);
        reader->eventID = 9;
        reader->complete = [this] { reports += "c"; };
        return reader;
    }

    Text& label = Add<Text>("{Text: {}}");
    /// "c" for each completion and "e" for each event.
    std::string reports;
};

// Each step shows one more visible character, with the tags open at that point closed again in the
// right order. A "<" that begins no tag counts as a character.
TEST_F(TextReaderTest, ShowsWellFormedPrefixesEvenAfterItIsDropped) {
    // The last text of each case is the whole one.
    const std::vector<std::string> cases[] = {
        {"好"},
        {"<color=red>你</color>", "<color=red>你好</color>", "<color=red>你好</color>！"},
        {"<b>a</b>", "<b>a<i>x</i></b>", "<b>a<i>x</i>y</b>", "<b>a<i>x</i>y</b>"},
        {"<color=red><b><color=blue>一</color></b></color>", "<color=red><b><color=blue>一</color>二</b></color>",
         "<color=red><b><color=blue>一</color>二</b></color>三"},
        {"<", "<1", "<1<b><</b>", "<1<b><</b>"}};
    for (const auto& expected : cases) {
        reports.clear();
        // The returned pointer is dropped in this statement, so the reading has to go on without
        // the caller holding the reader.
        ReaderOf(expected.back())->Start();
        std::vector<std::string> shown;
        // The limit of 20 steps ends the loop if a reader never reports.
        while (reports.empty() && shown.size() < 20) {
            Step();
            shown.push_back(label.GetText());
        }
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(reports, "ce");
    }
}

TEST_F(TextReaderTest, KeepsOneTimerThroughPausesAndRestarts) {
    const auto reader = ReaderOf("<b>一二三四</b>");
    reader->interval = 1;
    // Resume is called before Start and again after it. Just two characters are out 1.5 seconds
    // after Start, so the calls do not add up to several timers.
    reader->Resume();
    Advance(1.5);
    reader->Start();
    reader->Resume();
    Advance(1.5);
    reader->Pause();
    Advance(2);
    EXPECT_EQ(label.GetText(), "<b>一二</b>");
    // A paused reader still counts as reading; the two seconds of pause add no character.
    EXPECT_TRUE(reader->isReading());

    reader->Resume();
    Step();
    EXPECT_EQ(label.GetText(), "<b>一二三</b>");
    // Stop shows the whole text at once and reports. The second Stop and the eight seconds after
    // it must not report again.
    reader->Stop();
    reader->Stop();
    Advance(8);
    EXPECT_EQ(label.GetText(), reader->text);
    EXPECT_EQ(reports, "ce");
}

TEST_F(TextReaderTest, ReportsWithoutATextAndOutlivesItsLabel) {
    ReaderOf("")->Start();
    // An empty text sends its event within Start, without a completion and without waiting for a
    // frame.
    EXPECT_EQ(reports, "e");
    ReaderOf("一二三")->Start();
    engine::Destroy(&label.Owner());
    Step(5);
    // reports still holds the first "e"; the reader whose label was destroyed adds "ce" as usual.
    EXPECT_EQ(reports, "ece");
}

class DialogueTest : public support::WidgetTest {
protected:
    // Builds a dialogue whose box starts inactive and whose name text is "old", so a test can see
    // whether either was touched. The Fade begins fully shown and fades out when played. The
    // caller's fields are pasted in last, inside the component's own braces.
    template <class T>
    T& AddDialogue(const std::string& type, const std::string& fields) {
        engine::Time::SetScale(0);
        auto& dialogue =
            Add<T>("{CanvasGroup: {}, Fade: {target: ., fadeType: Out, fadeState: FadeInComplete}, " + type +
                   ": {dialogueBox: Box, contentText: Box, characterNameBox: Name, characterNameText: Name, " + fields +
                   "}, children: [{name: Box, active: false, Text: {}}, {name: Name, Text: {text: old}}]}");
        dialogue.onStop += [this] { ++stops; };
        return dialogue;
    }

    int stops = 0;
};

TEST_F(DialogueTest, ASkipHurriesTheLineAndClosesItAndThePanelFadesAway) {
    auto& writer = AddDialogue<TypeWriter>(
        "TypeWriter",
        "characterName: 张三, content: 一二三四, interval: 1, skipSpeed: 4, playOnEnable: true, "
        "onStop: [{target: '.:Fade', method: Play}]");
    EXPECT_TRUE(writer.dialogueBox->IsActive());
    EXPECT_EQ(writer.characterNameText->GetText(), "张三");
    Advance(0.5);
    support::ClickAt({1, 1});
    // The checks fall at 0.9, 1.1, 1.4 and 1.65 seconds. The wait already running at the click
    // keeps its full second, so the second character comes at 1. After that, speed 4 cuts the
    // interval to 0.25, giving 1.25 and 1.5.
    for (const auto& [seconds, typed] : {std::pair{0.4, "一"}, {0.2, "一二"}, {0.3, "一二三"}, {0.25, "一二三四"}}) {
        Advance(seconds);
        EXPECT_EQ(writer.contentText->GetText(), typed);
        EXPECT_EQ(stops, 0);
    }
    Advance(1);
    EXPECT_EQ(stops, 1);
    // The stop event played the Fade, which leaves the object inactive when it is done.
    EXPECT_FALSE(writer.Owner().IsActive());
}

TEST_F(DialogueTest, ACompleteLineWaitsForASkipAndMayStartTheNext) {
    auto& writer = AddDialogue<TypeWriter>("TypeWriter", "content: 一二, interval: 0");
    // Starts the next line from inside the stop event. The closing of the old line must not hide
    // or clear the new one.
    writer.onStop += [&] {
        writer.content = "三";
        writer.Play();
    };
    writer.Play();
    // With an interval of 0 the whole line is there when Play returns, with no frame in between.
    EXPECT_EQ(writer.contentText->GetText(), "一二");
    // No characterName was given, so the name box is hidden and its text stays as it was.
    EXPECT_FALSE(writer.characterNameBox->IsActive());
    EXPECT_EQ(writer.characterNameText->GetText(), "old");
    Advance(1);
    EXPECT_EQ(stops, 0);

    support::ClickAt({1, 1});
    Advance(1);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(writer.contentText->GetText(), "三");
}

TEST_F(DialogueTest, PlayTextHasItsOwnButtonAndALeastDuration) {
    auto& line =
        AddDialogue<UtilityLibs::PlayText>("PlayText", "Content: 一二, Key: Space, minDuration: 3, skipSpeed: 0");
    line.Play();
    // The click is ignored because this dialogue listens for Space. Four seconds are past the
    // least duration, so time alone does not close the line either.
    support::ClickAt({1, 1});
    Advance(4);
    EXPECT_EQ(stops, 0);

    line.Play();
    support::PressKey(engine::ui::Key::Space);
    // Space comes early and is remembered: the line stays until its 3 seconds, counted from the
    // second Play, are over, and then closes without another key press.
    Advance(2.9);
    EXPECT_EQ(stops, 0);
    Advance(0.2);
    EXPECT_EQ(stops, 1);
}

}  // namespace
}  // namespace lumbra
