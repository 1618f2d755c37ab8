#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sample::art {

/// In pixels from the top left.
using Point = glm::vec2;
/// Not multiplied by its alpha.
using Color = glm::vec4;

/// From 0xRRGGBB.
[[nodiscard]] Color Rgb(uint32_t hex, float alpha = 1);
[[nodiscard]] inline Color Faded(Color color, float alpha) { return {glm::vec3(color), color.a * alpha}; }

// Shapes are given by the distance to their outline, which is negative inside.
[[nodiscard]] float ToSegment(Point point, Point from, Point to);
[[nodiscard]] float ToRoundedBox(Point point, Point center, Point halfSize, float radius);
/// How much of a pixel at that distance the shape covers.
[[nodiscard]] inline float Coverage(float distance) { return glm::clamp(0.5f - distance, 0.0f, 1.0f); }

/// A picture that is painted in coats, each a function from a point to a colour. It begins transparent.
class Picture {
public:
    Picture(int width, int height) : _width(width), _height(height), _pixels(static_cast<size_t>(width) * height) {}

    [[nodiscard]] Point Size() const { return {_width, _height}; }

    template <class Coat>
    void Paint(Point from, Point to, Coat coat) {
        const glm::ivec2 first = glm::max(from, Point(0));
        const glm::ivec2 last = glm::min(glm::ceil(to), Size());
        for (int y = first.y; y < last.y; ++y) {
            for (int x = first.x; x < last.x; ++x) {
                const Color color = coat(Point(x, y) + 0.5f);
                At(x, y) = glm::mix(At(x, y), Color(glm::vec3(color), 1), glm::clamp(color.a, 0.0f, 1.0f));
            }
        }
    }

    template <class Coat>
    void Paint(Coat coat) {
        Paint({0, 0}, Size(), coat);
    }

    /// A light that fades to nothing at `radius`.
    void Glow(Point center, float radius, Color color);
    /// The colour of an opaque picture at a point, or at the nearest one inside it.
    [[nodiscard]] Color ColorAt(Point point) const;

    /// Writes a PNG file, making its folders. Throws std::runtime_error.
    void Save(const std::string& path) const;

private:
    glm::vec4& At(int x, int y) { return _pixels[static_cast<size_t>(y) * _width + x]; }

    int _width;
    int _height;
    /// Multiplied by their alpha.
    std::vector<glm::vec4> _pixels;
};

}  // namespace sample::art
