/*
 * Describes the text components to the reflection system and registers them, with two enums, under
 * fixed names. The Reflect functions state a base type and then the members, as plain fields or as
 * getter and setter pairs. RegisterTextTypes also ties the font file extensions to a loader that
 * makes a Font from the file's bytes.
 */
#include "engine/ui/text/register_types.h"

#include "base/reflection/type_builder.h"
#include "engine/assets/asset_kinds.h"
#include "engine/ui/text/text_input.h"

namespace engine::ui {

void Font::Reflect(base::TypeBuilder<Font>& type) { type.Base<Object>().Field<&Font::fontSize>("fontSize"); }

void Text::Reflect(base::TypeBuilder<Text>& type) {
    // Properties rather than fields, so that a value written through reflection passes the
    // setters, which drop the cached preferred sizes and mark the vertices dirty when it differs.
    type.Base<Graphic>()
        .Property<&Text::GetText, &Text::SetText>("text")
        .Property<&Text::GetFont, &Text::SetFont>("font")
        .Property<&Text::FontSize, &Text::SetFontSize>("fontSize")
        .Property<&Text::GetFontStyle, &Text::SetFontStyle>("fontStyle")
        .Property<&Text::Alignment, &Text::SetAlignment>("alignment")
        .Property<&Text::LineSpacing, &Text::SetLineSpacing>("lineSpacing")
        .Property<&Text::RichText, &Text::SetRichText>("richText")
        .Property<&Text::Wrap, &Text::SetWrap>("wrap")
        .Property<&Text::Truncate, &Text::SetTruncate>("truncate");
}

void WorldText::Reflect(base::TypeBuilder<WorldText>& type) {
    type.Base<Component>().Field<&WorldText::text>("text").Field<&WorldText::font>("font");
}

void TextInput::Reflect(base::TypeBuilder<TextInput>& type) {
    // SetText cuts against the characterLimit of that moment. Writing the limit itself is a plain
    // store and shortens no text already held.
    type.Base<Selectable>()
        .Field<&TextInput::label>("label")
        .Field<&TextInput::placeholder>("placeholder")
        .Field<&TextInput::characterLimit>("characterLimit")
        .Field<&TextInput::password>("password")
        .Field<&TextInput::onValueChanged>("onValueChanged")
        .Field<&TextInput::onEndEdit>("onEndEdit")
        .Property<&TextInput::GetText, &TextInput::SetText>("text");
}

void RegisterTextTypes() {
    base::Register<FontStyle>("Engine.UI.FontStyle");
    base::Register<TextAlignment>("Engine.UI.TextAlignment");
    base::Register<Font>("Engine.UI.Font");
    base::Register<Text>("Engine.UI.Text");
    base::Register<WorldText>("Engine.UI.WorldText");
    base::Register<TextInput>("Engine.UI.TextInput");
    RegisterAssetKind({&base::TypeOf<Font>(), {".ttf", ".otf", ".ttc"}, [](const DataFile& file) -> Handle<Object> {
                           return Font::FromBytes(std::string(file.text));
                       }});
}

}  // namespace engine::ui
