#pragma once

#include <memory>
#include <string>

#include "engine/scene/object.h"
#include "engine/ui/text/text_style.h"

namespace engine::ui {

class Typeface;

struct GlyphMetrics {
    float advance = 0;
    /// The font size that was measured.
    int size = 0;
};

/// A font file as an asset. Shared by its handles. Main thread only.
///
/// The default font supplies the characters that it lacks. That is the files of "resources/fonts" in the built-in
/// folder, in the order of their names; without any, the fonts installed on the machine.
class Font : public Object {
public:
    /// Has the outlines of the default font.
    Font() = default;

    /// Throws FormatError when the bytes are no scalable font.
    [[nodiscard]] static base::Handle<Font> FromBytes(std::string bytes);
    /// The outlines of the default font when `font` is absent.
    [[nodiscard]] static const Typeface& TypefaceOf(const base::Handle<Font>& font);

    /// What a glyph is measured at when no size is given.
    int fontSize = 16;

    [[nodiscard]] GlyphMetrics Measure(char32_t character, int size = 0, FontStyle style = FontStyle::Normal) const;

    static void Reflect(base::TypeBuilder<Font>& type);

private:
    std::shared_ptr<Typeface> _typeface;
};

}  // namespace engine::ui
