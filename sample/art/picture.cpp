#include "picture.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

#include <SDL_image.h>

namespace sample::art {

Color Rgb(uint32_t hex, float alpha) { return {glm::vec3(hex >> 16, hex >> 8 & 255, hex & 255) / 255.0f, alpha}; }

float ToSegment(Point point, Point from, Point to) {
    const Point along = to - from;
    const float share = glm::clamp(glm::dot(point - from, along) / glm::dot(along, along), 0.0f, 1.0f);
    return glm::distance(point, from + along * share);
}

float ToRoundedBox(Point point, Point center, Point halfSize, float radius) {
    const Point beyond = glm::abs(point - center) - halfSize + radius;
    return glm::length(glm::max(beyond, 0.0f)) + glm::min(glm::max(beyond.x, beyond.y), 0.0f) - radius;
}

void Picture::Glow(Point center, float radius, Color color) {
    Paint(center - radius, center + radius, [&](Point point) {
        const float nearness = glm::max(1 - glm::distance(point, center) / radius, 0.0f);
        return Faded(color, nearness * nearness * nearness);
    });
}

Color Picture::ColorAt(Point point) const {
    const glm::ivec2 inside = glm::clamp(point, Point(0), Size() - 1.0f);
    return _pixels[static_cast<size_t>(inside.y) * _width + inside.x];
}

void Picture::Save(const std::string& path) const {
    std::vector<glm::u8vec4> bytes;
    bytes.reserve(_pixels.size());
    for (const glm::vec4& pixel : _pixels) {
        const Color color = pixel.a > 0 ? Color(glm::vec3(pixel) / pixel.a, pixel.a) : Color(0);
        bytes.emplace_back(glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), _width, _height, 32, _width * 4, SDL_PIXELFORMAT_RGBA32),
        &SDL_FreeSurface);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0) throw std::runtime_error(SDL_GetError());
}

}  // namespace sample::art
