/*
 * Wraps a typeface as a font asset and falls back on one shared default typeface. A font made from
 * bytes gets the default handed to it as it is loaded; a font without a typeface, or an absent
 * font, is answered by the default itself.
 */
#include "engine/ui/text/font.h"

#include "base/exception.h"
#include "base/files/paths.h"
#include "engine/application.h"
#include "engine/ui/text/typeface.h"

namespace engine::ui {
namespace {

const std::shared_ptr<Typeface>& DefaultTypeface() {
    // Built on the first call and kept until the program ends, so the folder is asked for just
    // once.
    static const auto typeface =
        Typeface::FromFolderOrSystem(base::JoinPath(Application::BuiltinFolder(), "resources/fonts"));
    return typeface;
}

}  // namespace

base::Handle<Font> Font::FromBytes(std::string bytes) {
    auto font = std::make_shared<Font>();
    font->_typeface = Typeface::FromBytes(std::move(bytes), DefaultTypeface());
    if (!font->_typeface) throw base::FormatError("The file is no scalable font");
    return font;
}

const Typeface& Font::TypefaceOf(const base::Handle<Font>& font) {
    return font && font->_typeface ? *font->_typeface : *DefaultTypeface();
}

GlyphMetrics Font::Measure(char32_t character, int size, FontStyle style) const {
    if (size <= 0) size = fontSize;
    // Advance is per unit of font size: 0.5 at size 16 gives 8.
    return {(_typeface ? _typeface : DefaultTypeface())->Advance(character, style) * size, size};
}

}  // namespace engine::ui
