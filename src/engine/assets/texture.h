#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/object.h"

namespace engine {

/// Eight bits a channel, in this order in memory; the colour is not multiplied by the alpha.
struct Pixel {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    bool operator==(const Pixel&) const = default;
};

/// A picture in memory: a decoded file, a glyph atlas, a video frame or what a camera saw.
///
/// Rows are stored from the top down, while texture coordinates run from (0, 0) at the bottom left to (1, 1).
/// A picture from a file is decoded when its pixels are first asked for: many are loaded and never drawn, and each
/// costs four bytes a pixel once decoded. Shared by its handles. Main thread only.
class Texture : public Object {
public:
    static constexpr int kMaxSide = 16384;

    /// Throws ArgumentError for a side that is negative or above kMaxSide.
    explicit Texture(int width = 0, int height = 0, Pixel fill = {});

    /// Throws FormatError when the bytes are no whole PNG picture. The chunks are checked now, the pixels decoded
    /// later.
    [[nodiscard]] static Handle<Texture> FromPng(std::string_view bytes);
    [[nodiscard]] std::string ToPng() const;

    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }
    [[nodiscard]] Vector2 Size() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }

    [[nodiscard]] std::span<const Pixel> Pixels() const {
        if (!_png.empty()) Decode();
        return _pixels;
    }
    /// The pixel in column `x` of row `y`, counted from the top left. Throws OutOfRangeError.
    [[nodiscard]] Pixel At(int x, int y) const;

    /// The pixels, for writing. Counts as a change, so ask again for each batch of writes.
    [[nodiscard]] std::span<Pixel> EditPixels();
    /// Replaces the whole picture.
    void Reset(int width, int height, Pixel fill = {});

    /// Grows with every change, which tells the display that its copy is stale.
    [[nodiscard]] std::uint64_t Revision() const { return _revision; }

    static void Reflect(base::TypeBuilder<Texture>& type);

protected:
    void TearDown() override;

private:
    /// Turns the kept file into pixels, once.
    void Decode() const;

    int _width = 0;
    int _height = 0;
    /// The file, until its pixels are first needed.
    mutable std::string _png;
    mutable std::vector<Pixel> _pixels;
    std::uint64_t _revision = 0;
};

}  // namespace engine
