#include "engine/ui/text/typeface.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include "base/exception.h"

namespace engine::ui {
namespace {

constexpr float kBoldWeight = 0.04f;
constexpr FT_Matrix kSlant = {0x10000, 0x3600, 0, 0x10000};
constexpr int kBlanksPerTab = 4;

FT_Pos ToFixed(float pixels) { return std::lround(pixels * 64); }

std::shared_ptr<FT_LibraryRec_> SharedLibrary() {
    static const auto library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) throw base::InvalidOperationError("FreeType could not be started");
        return std::shared_ptr<FT_LibraryRec_>(made, FT_Done_FreeType);
    }();
    return library;
}

/// Controls, joiners, direction marks and the selectors that follow emoji.
bool IsInvisible(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0x2060 || c == 0xFEFF;
}

std::shared_ptr<Typeface> Chain(const std::vector<std::string>& paths) {
    std::shared_ptr<Typeface> chain;
    for (auto path = paths.rbegin(); path != paths.rend(); ++path) {
        if (auto typeface = Typeface::FromFile(*path, chain)) chain = std::move(typeface);
    }
    return chain;
}

}  // namespace

Typeface::Typeface(std::shared_ptr<Typeface> fallback) : _library(SharedLibrary()), _fallback(std::move(fallback)) {
    static std::uint32_t lastId = 0;
    _id = ++lastId;
}

Typeface::~Typeface() {
    if (_face) FT_Done_Face(_face);
}

std::shared_ptr<Typeface> Typeface::FromBytes(std::string bytes, std::shared_ptr<Typeface> fallback) {
    std::shared_ptr<Typeface> made(new Typeface(std::move(fallback)));
    made->_bytes = std::move(bytes);
    const auto* data = reinterpret_cast<const FT_Byte*>(made->_bytes.data());
    const auto error = FT_New_Memory_Face(made->_library.get(), data, std::ssize(made->_bytes), 0, &made->_face);
    return error == 0 && made->IsUsable() ? made : nullptr;
}

std::shared_ptr<Typeface> Typeface::FromFile(const std::string& path, std::shared_ptr<Typeface> fallback) {
    std::shared_ptr<Typeface> made(new Typeface(std::move(fallback)));
    const auto error = FT_New_Face(made->_library.get(), path.c_str(), 0, &made->_face);
    return error == 0 && made->IsUsable() ? made : nullptr;
}

std::shared_ptr<Typeface> Typeface::FromFolderOrSystem(const std::string& folder) {
    std::vector<std::string> paths;
    std::error_code noFolder;
    for (const auto& entry : std::filesystem::directory_iterator(folder, noFolder)) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());

    if (auto shipped = Chain(paths)) return shipped;
    if (auto installed = Chain({LUMBRA_TEXT_FONT, LUMBRA_SYMBOL_FONT})) return installed;
    throw base::IoError("There is no font in " + folder + " and none at " LUMBRA_TEXT_FONT);
}

bool Typeface::IsUsable() const { return FT_IS_SCALABLE(_face) && _face->units_per_EM > 0; }

float Typeface::Ascent() const { return static_cast<float>(_face->ascender) / _face->units_per_EM; }

float Typeface::LineHeight() const { return static_cast<float>(_face->height) / _face->units_per_EM; }

bool Typeface::Covers(char32_t character) const { return Find(character).index != 0; }

const Typeface::Glyph& Typeface::Find(char32_t character) const {
    const auto [entry, isNew] = _glyphs.try_emplace(character);
    Glyph& glyph = entry->second;
    if (!isNew) return glyph;

    glyph = {_face, FT_Get_Char_Index(_face, character), 0};
    if (glyph.index == 0 && _fallback && _fallback->Covers(character)) return glyph = _fallback->Find(character);
    FT_Fixed units = 0;
    FT_Get_Advance(_face, glyph.index, FT_LOAD_NO_SCALE, &units);
    glyph.advance = static_cast<float>(units) / _face->units_per_EM;
    return glyph;
}

float Typeface::Advance(char32_t character, FontStyle style) const {
    if (character == '\t') return kBlanksPerTab * Advance(' ', style);
    if (IsInvisible(character)) return 0;
    const float advance = Find(character).advance;
    return advance > 0 && Has(style, FontStyle::Bold) ? advance + kBoldWeight : advance;
}

GlyphImage Typeface::Render(char32_t character, FontStyle style, float pixelSize, float shift) const {
    if (character == kSolid) return {3, 3, 0, 3, std::vector<std::uint8_t>(9, 255)};
    if (IsInvisible(character)) return {};
    const Glyph& glyph = Find(character);
    FT_GlyphSlot slot = glyph.face->glyph;
    // Light hinting fits strokes to pixel rows and leaves the widths as they were measured.
    if (FT_Set_Char_Size(glyph.face, 0, ToFixed(pixelSize), 72, 72) != 0 ||
        FT_Load_Glyph(glyph.face, glyph.index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) {
        return {};
    }

    const FT_Pos weight = ToFixed(pixelSize * kBoldWeight);
    if (Has(style, FontStyle::Bold)) FT_Outline_EmboldenXY(&slot->outline, weight, weight / 2);
    if (Has(style, FontStyle::Italic)) FT_Outline_Transform(&slot->outline, &kSlant);
    FT_Outline_Translate(&slot->outline, ToFixed(shift), 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return {};

    const FT_Bitmap& bitmap = slot->bitmap;
    GlyphImage image{static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), slot->bitmap_left,
                     slot->bitmap_top};
    image.coverage.reserve(std::size_t{bitmap.width} * bitmap.rows);
    for (int y = 0; y < image.height; ++y) {
        const auto* row = bitmap.buffer + std::ptrdiff_t{y} * bitmap.pitch;
        image.coverage.insert(image.coverage.end(), row, row + image.width);
    }
    return image;
}

}  // namespace engine::ui
