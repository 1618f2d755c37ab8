#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/text/text_style.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace engine::ui {

/// One rendered glyph: a byte of coverage for each pixel, rows from the top.
struct GlyphImage {
    int width = 0;
    int height = 0;
    /// From the pen to the image's top left corner, y upward.
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
};

/// The outlines of one font file, with another typeface behind it for the characters it lacks.
///
/// Measures are in ems and unhinted, so a text breaks at the same places at every window size. Main thread only.
class Typeface {
public:
    /// No character: it renders as a small full square.
    static constexpr char32_t kSolid = 0x110000;

    /// Both give null for anything but a scalable font.
    static std::shared_ptr<Typeface> FromBytes(std::string bytes, std::shared_ptr<Typeface> fallback = {});
    static std::shared_ptr<Typeface> FromFile(const std::string& path, std::shared_ptr<Typeface> fallback = {});

    /// The fonts in `folder` in the order of their names; without any, those installed on the machine.
    /// Throws IoError when there is no font at all.
    static std::shared_ptr<Typeface> FromFolderOrSystem(const std::string& folder);

    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;
    ~Typeface();

    /// Never the same for two typefaces, even after one is gone.
    [[nodiscard]] std::uint32_t Id() const { return _id; }
    [[nodiscard]] float Ascent() const;
    [[nodiscard]] float LineHeight() const;
    [[nodiscard]] bool Covers(char32_t character) const;
    [[nodiscard]] float Advance(char32_t character, FontStyle style) const;

    /// `shift` moves the outline to the right by a fraction of a pixel.
    [[nodiscard]] GlyphImage Render(char32_t character, FontStyle style, float pixelSize, float shift) const;

private:
    struct Glyph {
        FT_FaceRec_* face;
        unsigned index;
        float advance;
    };

    explicit Typeface(std::shared_ptr<Typeface> fallback);
    [[nodiscard]] bool IsUsable() const;
    [[nodiscard]] const Glyph& Find(char32_t character) const;

    std::shared_ptr<FT_LibraryRec_> _library;
    std::string _bytes;
    FT_FaceRec_* _face = nullptr;
    std::shared_ptr<Typeface> _fallback;
    std::uint32_t _id;
    mutable std::unordered_map<char32_t, Glyph> _glyphs;
};

}  // namespace engine::ui
