/*
 * Describes the typed dialogue components by name, so that scene data can set their fields and
 * reach Play and Skip. TypeWriter and PlayText name TypedDialogue as their base and add just their
 * own fields, so a shared field is listed once. RegisterDialogueTypes then hands over all three.
 */
#include "base/reflection/type_builder.h"
#include "ui/text/typed_dialogue.h"
#include "ui/widget_types.h"

namespace lumbra {

using base::Register;
using base::TypeBuilder;

// The strings are the names that data refers to, so a member may be renamed in C++ as long as its
// string stays.
void TypedDialogue::Reflect(TypeBuilder<TypedDialogue>& type) {
    type.Base<engine::Component>()
        .Field<&TypedDialogue::characterNameBox>("characterNameBox")
        .Field<&TypedDialogue::dialogueBox>("dialogueBox")
        .Field<&TypedDialogue::characterNameText>("characterNameText")
        .Field<&TypedDialogue::contentText>("contentText")
        .Field<&TypedDialogue::interval>("interval")
        .Field<&TypedDialogue::skipSpeed>("skipSpeed")
        .Field<&TypedDialogue::playOnEnable>("playOnEnable")
        .Field<&TypedDialogue::onStop>("onStop")
        .Method<&TypedDialogue::Play>("Play")
        .Method<&TypedDialogue::Skip>("Skip");
}

void TypeWriter::Reflect(TypeBuilder<TypeWriter>& type) {
    type.Base<TypedDialogue>()
        .Field<&TypeWriter::characterName>("characterName")
        .Field<&TypeWriter::content>("content");
}

void UtilityLibs::PlayText::Reflect(TypeBuilder<PlayText>& type) {
    type.Base<TypedDialogue>()
        .Field<&PlayText::minDuration>("minDuration")
        .Field<&PlayText::Key>("Key")
        .Field<&PlayText::CharacterName>("CharacterName")
        .Field<&PlayText::Content>("Content");
}

void RegisterDialogueTypes() {
    Register<TypedDialogue>("TypedDialogue");
    Register<TypeWriter>("TypeWriter");
    Register<UtilityLibs::PlayText>("UtilityLibs.PlayText");
}

}  // namespace lumbra
