#pragma once

#include <string>

#include "engine/async/task.h"
#include "engine/ui/bindable_event.h"
#include "engine/ui/text/text.h"

namespace lumbra {

/// Types a line of dialogue into a box, in real time, under the speaker's name.
///
/// A skip speeds the typing up and closes the line once it is complete; without one the line stays. Disabling the
/// component leaves the line going, deactivating its object ends it.
class TypedDialogue : public engine::Component {
public:
    base::Handle<engine::SceneObject> characterNameBox;
    base::Handle<engine::SceneObject> dialogueBox;
    base::Handle<engine::ui::Text> characterNameText;
    base::Handle<engine::ui::Text> contentText;
    /// Seconds for each character.
    float interval = 0.02f;
    /// Divides the interval after a skip.
    float skipSpeed = 1;
    bool playOnEnable = false;
    /// Raised when the line closes. The box stays.
    engine::ui::BindableEvent<> onStop;

    /// Abandons any line under way. Nothing happens without `dialogueBox` and `contentText`.
    void Play();
    void Skip() { _skip = true; }

    static void Reflect(base::TypeBuilder<TypedDialogue>& type);

protected:
    struct Line {
        std::string speaker;
        std::string content;
        std::string skipButton;
        float minDuration = 0;
    };

    [[nodiscard]] virtual Line CurrentLine() const = 0;
    void OnEnable() override;

private:
    engine::Task<> Type(Line line);
    void ShowSpeaker(const std::string& speaker);
    void WatchForSkip(const Line& line);
    [[nodiscard]] float SecondsPerCharacter() const;

    bool _skip = false;
};

/// A typed line that "Fire1" skips.
class TypeWriter : public TypedDialogue {
public:
    std::string characterName;
    std::string content;

    static void Reflect(base::TypeBuilder<TypeWriter>& type);

protected:
    [[nodiscard]] Line CurrentLine() const override { return {characterName, content, "Fire1"}; }
};

namespace UtilityLibs {

/// A typed line with a skip button of its own, and a least time on the screen.
class PlayText : public TypedDialogue {
public:
    /// Real seconds from the start of a line to its earliest close.
    float minDuration = 0;
    std::string Key = "Fire1";
    std::string CharacterName;
    std::string Content;

    static void Reflect(base::TypeBuilder<PlayText>& type);

protected:
    [[nodiscard]] Line CurrentLine() const override { return {CharacterName, Content, Key, minDuration}; }
};

}  // namespace UtilityLibs
}  // namespace lumbra
