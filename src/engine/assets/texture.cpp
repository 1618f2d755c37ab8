#include "engine/assets/texture.h"

#include <climits>
#include <cstring>
#include <memory>

#include <SDL_image.h>

#include "base/exception.h"
#include "base/reflection/type_builder.h"
#include "base/text/format.h"

namespace engine {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

[[noreturn]] void ThrowBadPicture(const std::string& reason) {
    throw base::FormatError("Not a usable PNG picture: " + reason);
}

/// The decoder allocates whatever the header announces, so the header is checked first.
void CheckAnnouncedSize(std::string_view png) {
    constexpr size_t kWidthAt = 16;
    constexpr size_t kHeightAt = 20;
    if (png.size() < kHeightAt + 4 || png.size() > INT_MAX) ThrowBadPicture("wrong length");
    for (const size_t at : {kWidthAt, kHeightAt}) {
        Uint32 side = 0;
        std::memcpy(&side, png.data() + at, sizeof side);
        if (SDL_SwapBE32(side) > Texture::kMaxSide) ThrowBadPicture("bad header");
    }
}

/// The image library sets itself up on first use, which only one thread may do.
void EnsurePngSupport() { [[maybe_unused]] static const int formats = IMG_Init(IMG_INIT_PNG); }

size_t AppendToString(SDL_RWops* stream, const void* items, size_t size, size_t count) {
    static_cast<std::string*>(stream->hidden.unknown.data1)->append(static_cast<const char*>(items), size * count);
    return count;
}

}  // namespace

Texture::Texture(int width, int height, Pixel fill) { Reset(width, height, fill); }

Handle<Texture> Texture::FromPng(std::string_view bytes) {
    CheckAnnouncedSize(bytes);
    EnsurePngSupport();
    const std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)> stream(
        SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), &SDL_RWclose);
    const Surface decoded(IMG_LoadPNG_RW(stream.get()), &SDL_FreeSurface);
    if (!decoded) ThrowBadPicture(SDL_GetError());
    const Surface rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
    if (!rgba) ThrowBadPicture(SDL_GetError());

    const auto texture = std::make_shared<Texture>(rgba->w, rgba->h);
    const size_t width = rgba->w;
    for (size_t row = 0; row < static_cast<size_t>(rgba->h); ++row) {
        std::memcpy(&texture->_pixels[row * width], static_cast<const char*>(rgba->pixels) + row * rgba->pitch,
                    width * sizeof(Pixel));
    }
    return texture;
}

std::string Texture::ToPng() const {
    EnsurePngSupport();
    const Surface view(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(_pixels.data()), _width, _height, 32,
                                                          _width * int{sizeof(Pixel)}, SDL_PIXELFORMAT_RGBA32),
                       &SDL_FreeSurface);
    std::string png;
    SDL_RWops stream{};
    stream.write = &AppendToString;
    stream.hidden.unknown.data1 = &png;
    if (_pixels.empty() || !view || IMG_SavePNG_RW(view.get(), &stream, 0) != 0) {
        throw base::InvalidOperationError(base::Format("A {0}x{1} texture cannot be encoded.", _width, _height));
    }
    return png;
}

Pixel Texture::At(int x, int y) const {
    if (x < 0 || x >= _width || y < 0 || y >= _height) {
        throw base::OutOfRangeError(base::Format("({0}, {1}) is outside a {2}x{3} texture.", x, y, _width, _height));
    }
    return _pixels[static_cast<size_t>(y) * _width + x];
}

std::span<Pixel> Texture::EditPixels() {
    ++_revision;
    return _pixels;
}

void Texture::Reset(int width, int height, Pixel fill) {
    if (width < 0 || width > kMaxSide || height < 0 || height > kMaxSide) {
        throw base::ArgumentError(base::Format("A texture cannot be {0}x{1}.", width, height));
    }
    _pixels = std::vector<Pixel>(static_cast<size_t>(width) * height, fill);
    _width = width;
    _height = height;
    ++_revision;
}

void Texture::TearDown() {
    Reset(0, 0);
    Object::TearDown();
}

void Texture::Reflect(base::TypeBuilder<Texture>& type) {
    type.Base<Object>().Property<&Texture::Width>("width").Property<&Texture::Height>("height");
}

}  // namespace engine
