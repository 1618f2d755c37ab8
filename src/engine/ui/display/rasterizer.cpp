/*
 * Draws a list of triangles into a bitmap on the processor. Rasterize converts the textures to
 * premultiplied bitmaps and hands each three vertices to a Triangle, which walks the rows it
 * covers, samples, tints and blends. The blending adds packed channels without checking for
 * overflow, so it depends on no colour channel ever exceeding its alpha. Bitmap::From also
 * prepares the textures that the window uploads to a graphics device.
 */
#include "engine/ui/display/rasterizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>

namespace engine::ui {
namespace {

/// A pixel with 16 bits for each channel, so that one multiplication scales all four.
using Wide = std::uint64_t;
constexpr Wide kLowBytes = 0x00FF00FF00FF00FF;
constexpr Wide kHalves = 0x0080008000800080;

Wide Widen(Pixel pixel) {
    const Wide packed = std::bit_cast<std::uint32_t>(pixel);
    // The first and third bytes stay in place, while the second and fourth move up by 24 bits into
    // the upper half. Narrow undoes this, and needs each 16-bit lane to hold less than 256.
    return (packed | packed << 24) & kLowBytes;
}

Pixel Narrow(Wide wide) { return std::bit_cast<Pixel>(static_cast<std::uint32_t>(wide | wide >> 24)); }

/// `share` runs from 0 to 256.
Wide Mix(Wide from, Wide to, unsigned share) { return (from * (256 - share) + to * share + kHalves) >> 8 & kLowBytes; }

/// `factor` runs from 0 to 255.
Wide Scale(Wide wide, unsigned factor) {
    // Divides by 255 with rounding, in all four lanes at once. For 200 times 128 the lane holds
    // 25600 + 128 = 25728; adding its upper byte, 100, gives 25828, whose upper byte is the
    // result, 100. The largest sum is 65407, so no lane spills into the next.
    const Wide product = wide * factor + kHalves;
    return (product + (product >> 8 & kLowBytes)) >> 8 & kLowBytes;
}

// Rounded to the nearest, and 255 leaves the other factor as it is.
std::uint8_t Times(unsigned a, unsigned b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

Pixel Times(Pixel a, Pixel b) { return {Times(a.r, b.r), Times(a.g, b.g), Times(a.b, b.b), Times(a.a, b.a)}; }

/// A clamp that gives `low` for what is no number, since its result becomes an index.
template <class T>
T Confine(T value, T low, T high) {
    return value > low ? (value < high ? value : high) : low;
}

/// Bilinear, with the edge pixels continuing outward.
Pixel Sample(const Bitmap& bitmap, float u, float v) {
    const auto fixed = [](float coordinate, int side) {
        // NOLINTNEXTLINE(bugprone-incorrect-roundings): it is never negative, and this runs for every pixel.
        return static_cast<int>(Confine(coordinate * side - 0.5f, 0.0f, side - 1.0f) * 256 + 0.5f);
    };
    const int x = fixed(u, bitmap.width);
    const int y = fixed(v, bitmap.height);
    const Pixel* top = bitmap.pixels.data() + (y >> 8) * bitmap.width + (x >> 8);
    // A neighbour is read only when its share is not zero. In the last row and column the share is
    // zero, because the coordinate stops at side - 1, so nothing past the end is read.
    const Pixel* bottom = (y & 255) != 0 ? top + bitmap.width : top;
    const int next = (x & 255) != 0 ? 1 : 0;
    return Narrow(Mix(Mix(Widen(top[0]), Widen(top[next]), x & 255),
                      Mix(Widen(bottom[0]), Widen(bottom[next]), x & 255), y & 255));
}

void Blend(Pixel& target, Pixel source) {
    // Source over target. A source channel is at most its alpha and the scaled target at most 255
    // minus that alpha, so the sum fits in a byte. An opaque target stays opaque.
    target = source.a == 255 ? source : Narrow(Widen(source) + Scale(Widen(target), 255 - source.a));
}

Bitmap Halved(const Bitmap& whole) {
    // Odd sides round up, 5 to 3, so a side never shrinks to 0. With even sides each new centre
    // falls midway between texels, and Sample averages a block of two by two.
    Bitmap half{(whole.width + 1) / 2, (whole.height + 1) / 2};
    half.pixels.reserve(static_cast<size_t>(half.width) * half.height);
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            half.pixels.push_back(Sample(whole, (x + 0.5f) / half.width, (y + 0.5f) / half.height));
        }
    }
    return half;
}

/// The first pixel whose centre is not before `edge`, within `low` to `high`.
int FirstPixelFrom(double edge, int low, int high) {
    // Pixel 2 has its centre at 2.5, so an edge at 2.5 gives 2 and one at 2.6 gives 3. Draw uses
    // this for the start and for the excluded end alike, which gives a pixel on a shared edge to
    // one side only.
    return static_cast<int>(Confine<double>(std::ceil(edge - 0.5), low, high));
}

/// Both triangles of an edge call this with the same ends, so they agree on where they meet.
double EdgeAt(Vector2 upper, Vector2 lower, double y) {
    return upper.x + (y - upper.y) / (static_cast<double>(lower.y) - upper.y) * (lower.x - upper.x);
}

// One triangle, its corners sorted from the top row down whatever order they came in. The signed
// area may have either sign, since the slopes are divided by it and the winding cancels out.
class Triangle {
public:
    explicit Triangle(const DrawVertex* corners) : _corners{corners[0], corners[1], corners[2]} {
        std::ranges::sort(_corners, {}, [](const DrawVertex& corner) { return corner.position.y; });
        _toMiddle = _corners[1].position - _corners[0].position;
        _toBottom = _corners[2].position - _corners[0].position;
        _area = static_cast<double>(_toMiddle.x) * _toBottom.y - static_cast<double>(_toMiddle.y) * _toBottom.x;
    }

    void Draw(Bitmap& target, const Bitmap* texture, PixelBox clip) const {
        // Rejects an area of zero, infinity or no number, by which SlopeOf would divide.
        if (!std::isnormal(_area)) return;
        const Vector2 top = _corners[0].position, middle = _corners[1].position, bottom = _corners[2].position;
        const Slope u = SlopeOf([](const DrawVertex& corner) { return corner.uv.x; });
        const Slope v = SlopeOf([](const DrawVertex& corner) { return corner.uv.y; });
        const Pixel flat = _corners[0].color;
        const bool shaded = flat != _corners[1].color || flat != _corners[2].color;
        // An even colour skips the interpolation, and plain white the multiplication too.
        const bool tinted = shaded || flat != Pixel{255, 255, 255, 255};
        const std::array shades = {ShadeOf(&Pixel::r), ShadeOf(&Pixel::g), ShadeOf(&Pixel::b), ShadeOf(&Pixel::a)};

        const int lastRow = FirstPixelFrom(bottom.y, clip.top, clip.bottom);
        for (int y = FirstPixelFrom(top.y, clip.top, clip.bottom); y < lastRow; ++y) {
            const double centre = y + 0.5;
            const double longSide = EdgeAt(top, bottom, centre);
            // A row's centre lies at or below the upper end of the edge chosen here and above its
            // lower end, so EdgeAt never divides by the zero height of a level edge.
            const double shortSide = centre < middle.y ? EdgeAt(top, middle, centre) : EdgeAt(middle, bottom, centre);
            const int end = FirstPixelFrom(std::max(longSide, shortSide), clip.left, clip.right);
            // Nothing checks the index below, so the clip must lie within the target; the painter
            // clamps it to the list's size.
            Pixel* row = target.pixels.data() + y * target.width;
            for (int x = FirstPixelFrom(std::min(longSide, shortSide), clip.left, clip.right); x < end; ++x) {
                Pixel color = shaded ? Shade(shades, x, y) : flat;
                if (texture) {
                    const Pixel texel = Sample(*texture, u.At(x, y), v.At(x, y));
                    color = tinted ? Times(texel, color) : texel;
                }
                Blend(row[x], color);
            }
        }
    }

private:
    /// A value that changes evenly over the triangle.
    struct Slope {
        // `origin` is the value at the centre of pixel (0, 0), which may lie far outside the
        // triangle.
        double origin, perColumn, perRow;

        [[nodiscard]] float At(int x, int y) const { return static_cast<float>(origin + perColumn * x + perRow * y); }
    };

    template <class Read>
    [[nodiscard]] Slope SlopeOf(Read read) const {
        const double first = read(_corners[0]), middle = read(_corners[1]) - first, bottom = read(_corners[2]) - first;
        // Solves for the two steps that reproduce the differences along both edges. With edges (4,
        // 0) and (0, 4), an area of 16 and corner values 0, 8 and 0, the value grows by 2 per
        // column and by 0 per row.
        const double perColumn = (middle * _toBottom.y - bottom * _toMiddle.y) / _area;
        const double perRow = (bottom * _toMiddle.x - middle * _toBottom.x) / _area;
        const Vector2 top = _corners[0].position;
        return {first + perColumn * (0.5 - top.x) + perRow * (0.5 - top.y), perColumn, perRow};
    }

    [[nodiscard]] Slope ShadeOf(std::uint8_t Pixel::* channel) const {
        return SlopeOf([channel](const DrawVertex& corner) { return corner.color.*channel; });
    }

    static Pixel Shade(const std::array<Slope, 4>& shades, int x, int y) {
        const auto channel = [&](int index, float most) {
            return static_cast<std::uint8_t>(Confine(shades[index].At(x, y) + 0.5f, 0.0f, most));
        };
        // Alpha comes first because it caps the colours. Rounding each channel by itself could
        // lift one above alpha, and the sum in Blend would then carry into the neighbouring
        // channel.
        const std::uint8_t alpha = channel(3, 255);
        return {channel(0, alpha), channel(1, alpha), channel(2, alpha), alpha};
    }

    std::array<DrawVertex, 3> _corners;
    Vector2 _toMiddle;
    Vector2 _toBottom;
    /// Twice the signed area.
    double _area = 0;
};

}  // namespace

// Alpha is multiplied by 255 and so kept: (200, 100, 0, 128) becomes (100, 50, 0, 128).
Pixel Premultiplied(Pixel pixel) { return Times(pixel, {pixel.a, pixel.a, pixel.a, 255}); }

Bitmap Bitmap::From(const Texture& texture, int halvings) {
    Bitmap bitmap{texture.Width(), texture.Height(), {texture.Pixels().begin(), texture.Pixels().end()}};
    for (Pixel& pixel : bitmap.pixels) {
        if (pixel.a != 255) pixel = Premultiplied(pixel);
    }
    // Halving follows the premultiplication, so each texel weighs in the average by its alpha.
    for (int i = 0; i < halvings; ++i) bitmap = Halved(bitmap);
    return bitmap;
}

Bitmap Rasterize(const DrawList& list) {
    Bitmap picture{list.width, list.height};
    picture.pixels.assign(static_cast<size_t>(list.width) * list.height, {0, 0, 0, 255});

    // Lasts for this call only, so the key needs no revision. One texture may appear at several
    // sizes, each converted once.
    std::map<std::pair<const void*, int>, Bitmap> bitmaps;
    for (const DrawBatch& batch : list.batches) {
        Bitmap* bitmap = batch.texture ? &bitmaps[{batch.texture.Identity(), batch.halvings}] : nullptr;
        if (bitmap && bitmap->pixels.empty()) *bitmap = Bitmap::From(*batch.texture, batch.halvings);
        for (size_t i = 0; i + 3 <= batch.vertices.size(); i += 3) {
            Triangle(&batch.vertices[i]).Draw(picture, bitmap, batch.clip);
        }
    }
    return picture;
}

}  // namespace engine::ui
