/*
 * Starts a private Xvfb server and takes pictures of the windows on it. The constructor lets the
 * server choose its display number, reads that from its output and keeps it as the name that
 * clients connect to. Capture runs xwd against that name, and ReadDump turns the resulting file
 * into a texture by way of the header's layout, byte order and colour masks. Both tools are looked
 * up on the PATH, and Missing tells a test beforehand whether one is absent.
 */
#include "support/system/virtual_display.h"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include <unistd.h>

#include "base/files/paths.h"
#include "base/text/format.h"
#include "base/text/strings.h"

namespace support {
namespace {

/// The fields of an X window dump's header that a picture of a true-colour window needs, in the order of the file.
enum Field : size_t {
    // Each value is the index of a 32-bit word, not a byte offset: kFormat, at 2, lies in bytes 8
    // to 11.
    kHeaderSize = 0,
    kFormat = 2,
    kWidth = 4,
    kHeight = 5,
    kByteOrder = 7,
    kBitsPerPixel = 11,
    kBytesPerLine = 12,
    kRedMask = 14,
    kGreenMask = 15,
    kBlueMask = 16,
    kColours = 19,
    // The whole header counts 25 words, so a dump under 100 bytes cannot be read.
    kFieldCount = 25,
};
constexpr uint32_t kPixelsInRows = 2;
constexpr size_t kColourSize = 12;

// The header is stored with the highest byte first, whatever the machine: bytes 0, 0, 1, 2 give
// 258. The caller must make sure that four bytes follow the offset.
uint32_t BigEndianAt(std::string_view bytes, size_t offset) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[offset + i]);
    return value;
}

// Shifts the masked bits down to the mask's lowest set bit. Pixel 0x112233 with mask 0xFF00 leaves
// 0x2200, which becomes 0x22. An empty mask returns early because __builtin_ctz is undefined for
// 0.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    return static_cast<uint8_t>((pixel & mask) >> __builtin_ctz(mask));
}

/// Throws std::runtime_error for a dump that is not of 32 bits a pixel in rows, as servers of 24-bit colour write.
base::Handle<engine::Texture> ReadDump(std::string_view bytes) {
    if (bytes.size() < kFieldCount * 4) throw std::runtime_error("The window's dump is cut short");
    std::array<uint32_t, kFieldCount> header{};
    for (size_t i = 0; i < kFieldCount; ++i) header[i] = BigEndianAt(bytes, i * 4);
    if (header[kFormat] != kPixelsInRows || header[kBitsPerPixel] != 32) {
        throw std::runtime_error("The window's dump has no 32-bit pixels in rows");
    }
    // The pixels follow the header and the colour table. A header size of 107 with 256 colours
    // puts them at 107 + 256 * 12 = 3179.
    const size_t start = header[kHeaderSize] + header[kColours] * kColourSize;
    const int width = static_cast<int>(header[kWidth]);
    const int height = static_cast<int>(header[kHeight]);
    if (start + static_cast<size_t>(height) * header[kBytesPerLine] > bytes.size()) {
        throw std::runtime_error("The window's dump is cut short");
    }

    const auto picture = std::make_shared<engine::Texture>(width, height);
    const std::span<engine::Pixel> pixels = picture->EditPixels();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows are stepped by the stored line length rather than by width * 4, since a row may
            // end in padding.
            const size_t at = start + static_cast<size_t>(y) * header[kBytesPerLine] + static_cast<size_t>(x) * 4;
            uint32_t pixel = 0;
            for (size_t i = 0; i < 4; ++i) {
                const auto byte = static_cast<uint8_t>(bytes[at + i]);
                // The pixels have a byte order of their own, apart from the header's. With order 0
                // the lowest byte comes first, so 33 22 11 00 in hex reads as 0x00112233;
                // otherwise the first byte is the highest.
                pixel |= static_cast<uint32_t>(byte) << (header[kByteOrder] == 0 ? 8 * i : 8 * (3 - i));
            }
            // The masks cover colour alone, so alpha is set to 255 to make the picture opaque.
            pixels[static_cast<size_t>(y * width + x)] = {Channel(pixel, header[kRedMask]),
                                                          Channel(pixel, header[kGreenMask]),
                                                          Channel(pixel, header[kBlueMask]), 255};
        }
    }
    return picture;
}

}  // namespace

std::string VirtualDisplay::FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    // The folders are tried in order and the first executable match wins, as in a shell. Without a
    // PATH only /usr/bin is searched.
    for (const std::string& folder : base::Split(path ? path : "/usr/bin", ":", base::EmptyParts::Skip)) {
        const std::string program = base::JoinPath(folder, name);
        if (access(program.c_str(), X_OK) == 0) return program;
    }
    return "";
}

std::optional<std::string> VirtualDisplay::Missing() {
    for (const char* program : {"Xvfb", "xwd"}) {
        if (FindProgram(program).empty()) return base::Concat(program, " is not installed");
    }
    return std::nullopt;
}

// The screen has a depth of 24 because ReadDump accepts only 32-bit pixels, which servers of that
// depth write.
VirtualDisplay::VirtualDisplay(int width, int height) {
    // The server itself picks a number that no other server holds, and writes it where it is told.
    _server = std::make_unique<Program>(std::vector<std::string>{FindProgram("Xvfb"), "-displayfd", "1", "-screen", "0",
                                                                 base::Concat(width, "x", height, "x24"), "-nolisten",
                                                                 "tcp", "-noreset"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waiting for the line break makes sure that the number is complete: the first digit of "12"
    // alone would name another display.
    const bool started = _server->WaitUntil(
        [&] { return base::Contains(_server->Output(), "\n") || std::chrono::steady_clock::now() > deadline; });
    const std::string output = _server->Output();
    const std::string number(base::Trim(output));
    if (!started || number.empty()) throw std::runtime_error("Xvfb did not start: " + _server->Wait().errors);
    _name = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    // Asked to, the server takes its lock file and socket along; killed, it would leave them behind.
    _server->Signal(SIGTERM);
    // The wait ends as soon as the server does. One that is still there after 10 seconds is killed
    // when `_server` is destroyed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    (void)_server->WaitUntil([&] { return std::chrono::steady_clock::now() > deadline; });
}

std::optional<base::Handle<engine::Texture>> VirtualDisplay::Capture(const std::string& title) const {
    const std::string dump = _folder / "window.xwd";
    const Outcome outcome =
        Program({FindProgram("xwd"), "-silent", "-display", _name, "-name", title, "-out", dump}).Wait();
    // Any failure of xwd counts as no such window, so a caller can simply try again until the
    // window appears.
    if (outcome.exitCode != 0) return std::nullopt;
    return ReadDump(_folder.Read("window.xwd"));
}

}  // namespace support
