/*
 * Runs one line of dialogue as a routine that is resumed frame by frame. Play replaces any running
 * routine; Type then reveals the content, waits for a skip and for the least duration, and raises
 * onStop. Skip and the button set the same flag, which the routine reads.
 */
#include "ui/text/typed_dialogue.h"

#include "base/text/unicode.h"
#include "engine/async/routine.h"
#include "engine/async/waits.h"
#include "engine/loop/time.h"
#include "engine/ui/input/input.h"

namespace lumbra {

using engine::NextFrame;
using engine::Time;

void TypedDialogue::OnEnable() {
    if (playOnEnable) Play();
}

void TypedDialogue::Play() {
    if (!dialogueBox || !contentText) return;
    StopAllRoutines();
    StartRoutine(Type(CurrentLine()));
}

// Takes the line by value: the routine outlives the temporary that Play passes.
engine::Task<> TypedDialogue::Type(Line line) {
    dialogueBox->SetActive(true);
    ShowSpeaker(line.speaker);
    // Counted from the start, so typing uses it up: with 2 seconds, a line skipped at 1.6 closes
    // at 2.
    const double earliestClose = Time::Real() + line.minDuration;
    contentText->SetText("");
    _skip = false;

    for (std::size_t typed = 0; typed < line.content.size();) {
        base::NextCodePoint(line.content, typed);
        contentText->SetText(line.content.substr(0, typed));
        for (const double end = Time::Real() + SecondsPerCharacter(); Time::Real() < end;) {
            WatchForSkip(line);
            co_await NextFrame();
        }
    }
    while (!_skip) {
        WatchForSkip(line);
        co_await NextFrame();
    }
    while (Time::Real() < earliestClose) co_await NextFrame();
    onStop.Raise();
}

void TypedDialogue::ShowSpeaker(const std::string& speaker) {
    if (characterNameBox) characterNameBox->SetActive(!speaker.empty());
    if (characterNameText && !speaker.empty()) characterNameText->SetText(speaker);
}

void TypedDialogue::WatchForSkip(const Line& line) {
    _skip = _skip || engine::ui::Input::ButtonWentDown(line.skipButton);
}

float TypedDialogue::SecondsPerCharacter() const { return _skip && skipSpeed > 0 ? interval / skipSpeed : interval; }

}  // namespace lumbra
