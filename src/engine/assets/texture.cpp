/*
 * Holds pictures as pixels and converts them from and to PNG. FromPng checks the file's structure
 * and keeps its bytes with the announced size; the first call that needs pixels goes through
 * Pixels to Decode, which swaps the bytes for pixels. As long as `_png` is not empty, `_pixels` is
 * not yet valid, so members here reach the pixels through Pixels first. Reset drops both and
 * starts a new picture, and it raises the revision just as EditPixels does.
 */
#include "engine/assets/texture.h"

#include <array>
#include <climits>
#include <cstring>
#include <memory>

#include <SDL_image.h>

#include "base/exception.h"
#include "base/reflection/type_builder.h"
#include "base/text/format.h"
#include "engine/loop/console.h"

namespace engine {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

[[noreturn]] void ThrowBadPicture(const std::string& reason) {
    throw base::FormatError("Not a usable PNG picture: " + reason);
}

// Copies the bytes because `at` need not be aligned. The caller must make sure that four bytes are
// left there.
[[nodiscard]] Uint32 ReadBigEndian(std::string_view bytes, size_t at) {
    Uint32 value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return SDL_SwapBE32(value);
}

// The table holds the result of eight shift steps for each byte value. Index 128 shifts down to 1
// in seven steps, and the eighth turns it into 0xEDB88320.
[[nodiscard]] Uint32 Crc32(std::string_view bytes) {
    static const auto table = [] {
        std::array<Uint32, 256> made{};
        for (Uint32 index = 0; index < made.size(); ++index) {
            Uint32 value = index;
            for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
            made[index] = value;
        }
        return made;
    }();
    Uint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

struct Announced {
    int width = 0;
    int height = 0;
};

/// Walks the chunks of a file without decoding it: each must be whole and match its checksum, from the header to the
/// end, with pixel data between. The decoder allocates whatever the header announces, so the size is checked too.
Announced CheckWholeFile(std::string_view png) {
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // Four bytes each for the length, the type and the checksum around a chunk's data.
    constexpr size_t kFraming = 12;
    // Decode later passes the size to SDL as an int, hence the upper limit.
    if (png.size() > INT_MAX || !png.starts_with(kSignature)) ThrowBadPicture("wrong length");
    Announced announced;
    bool hasData = false;
    for (size_t at = kSignature.size();;) {
        if (png.size() - at < kFraming) ThrowBadPicture("cut short");
        const size_t length = ReadBigEndian(png, at);
        // Subtracting cannot wrap, as the test above left at least kFraming bytes, while adding
        // `length` to an offset could. For a header of 13 bytes at 8, the type and data start at
        // 12, the checksum at 29 and the next chunk at 33.
        if (length > png.size() - at - kFraming) ThrowBadPicture("cut short");
        const std::string_view typed = png.substr(at + 4, 4 + length);
        if (Crc32(typed) != ReadBigEndian(png, at + 8 + length)) ThrowBadPicture("a damaged chunk");
        const std::string_view type = typed.substr(0, 4);
        // True for the first chunk only, since `at` grows with every round. The length test keeps
        // both reads inside `typed`, where the data follows the four bytes of the type.
        if (at == kSignature.size()) {
            if (type != "IHDR" || length < 8) ThrowBadPicture("bad header");
            const Uint32 width = ReadBigEndian(typed, 4);
            const Uint32 height = ReadBigEndian(typed, 8);
            if (width == 0 || height == 0 || width > Texture::kMaxSide || height > Texture::kMaxSide) {
                ThrowBadPicture("bad header");
            }
            announced = {static_cast<int>(width), static_cast<int>(height)};
        }
        hasData |= type == "IDAT";
        if (type == "IEND") break;
        at += kFraming + length;
    }
    if (!hasData) ThrowBadPicture("no pixels");
    return announced;
}

/// The image library sets itself up on first use, which only one thread may do.
void EnsurePngSupport() { [[maybe_unused]] static const int formats = IMG_Init(IMG_INIT_PNG); }

// SDL takes a count smaller than the one requested as a failed write, so the full count is
// returned.
size_t AppendToString(SDL_RWops* stream, const void* items, size_t size, size_t count) {
    static_cast<std::string*>(stream->hidden.unknown.data1)->append(static_cast<const char*>(items), size * count);
    return count;
}

}  // namespace

Texture::Texture(int width, int height, Pixel fill) { Reset(width, height, fill); }

Handle<Texture> Texture::FromPng(std::string_view bytes) {
    const Announced announced = CheckWholeFile(bytes);
    const auto texture = std::make_shared<Texture>();
    texture->_width = announced.width;
    texture->_height = announced.height;
    texture->_png = bytes;
    return texture;
}

void Texture::Decode() const {
    // Emptying `_png` first makes this the only attempt, even if decoding fails. The local string
    // must outlive the stream, which reads from it without a copy.
    const std::string png = std::exchange(_png, {});
    // These transparent pixels are what remains when decoding fails.
    _pixels.assign(static_cast<size_t>(_width) * _height, Pixel{});
    EnsurePngSupport();
    const std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)> stream(
        SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), &SDL_RWclose);
    Surface decoded(IMG_LoadPNG_RW(stream.get()), &SDL_FreeSurface);
    // RGBA32 means the bytes r, g, b, a in memory order on any platform, which is the layout of
    // Pixel.
    if (decoded && decoded->format->format != SDL_PIXELFORMAT_RGBA32) {
        decoded = Surface(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
    }
    // `_pixels` was sized from the header, so a surface of another size would make the copy below
    // run past one of the buffers.
    if (!decoded || decoded->w != _width || decoded->h != _height) {
        // Only a file whose every chunk checked out gets here, so this is rare: it shows as transparent.
        return Console::Error(base::Concat("A PNG picture could not be decoded: ", SDL_GetError()));
    }
    const size_t width = _width;
    // SDL may pad its rows: `pitch` is the step between them in bytes, while `_pixels` is packed.
    for (size_t row = 0; row < static_cast<size_t>(_height); ++row) {
        std::memcpy(&_pixels[row * width], static_cast<const char*>(decoded->pixels) + row * decoded->pitch,
                    width * sizeof(Pixel));
    }
}

std::string Texture::ToPng() const {
    (void)Pixels();
    EnsurePngSupport();
    // The surface borrows `_pixels` without copying, and encoding only reads it, which is why the
    // const_cast does no harm.
    const Surface view(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(_pixels.data()), _width, _height, 32,
                                                          _width * int{sizeof(Pixel)}, SDL_PIXELFORMAT_RGBA32),
                       &SDL_FreeSurface);
    std::string png;
    SDL_RWops stream{};
    stream.write = &AppendToString;
    stream.hidden.unknown.data1 = &png;
    // The 0 keeps the encoder from closing the stream, which lives on the stack and has no close
    // function.
    if (_pixels.empty() || !view || IMG_SavePNG_RW(view.get(), &stream, 0) != 0) {
        throw base::InvalidOperationError(base::Format("A {0}x{1} texture cannot be encoded.", _width, _height));
    }
    return png;
}

Pixel Texture::At(int x, int y) const {
    if (x < 0 || x >= _width || y < 0 || y >= _height) {
        throw base::OutOfRangeError(base::Format("({0}, {1}) is outside a {2}x{3} texture.", x, y, _width, _height));
    }
    // In a texture 4 wide, (1, 2) is index 2 * 4 + 1 = 9.
    return Pixels()[static_cast<size_t>(y) * _width + x];
}

// Decodes first, since a later Decode would overwrite what was written. The span is valid until
// Reset replaces the vector.
std::span<Pixel> Texture::EditPixels() {
    (void)Pixels();
    ++_revision;
    return _pixels;
}

void Texture::Reset(int width, int height, Pixel fill) {
    if (width < 0 || width > kMaxSide || height < 0 || height > kMaxSide) {
        throw base::ArgumentError(base::Format("A texture cannot be {0}x{1}.", width, height));
    }
    // Without this, the next call of Pixels would decode the old file over the new picture.
    _png.clear();
    _pixels = std::vector<Pixel>(static_cast<size_t>(width) * height, fill);
    _width = width;
    _height = height;
    ++_revision;
}

// Frees the pixels even while handles remain; those then see a texture of 0x0.
void Texture::TearDown() {
    Reset(0, 0);
    Object::TearDown();
}

void Texture::Reflect(base::TypeBuilder<Texture>& type) {
    type.Base<Object>().Property<&Texture::Width>("width").Property<&Texture::Height>("height");
}

}  // namespace engine
