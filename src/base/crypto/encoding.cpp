/*
 * Converts raw bytes to hex and Base64 text and back. The decoders check the text and give nothing
 * when it is malformed; FromBase64 wraps TryFromBase64 and throws instead.
 */
#include "base/crypto/encoding.h"

#include <charconv>

#include "base/crypto/openssl.h"
#include "base/exception.h"
#include "base/text/strings.h"

namespace base {

using openssl::In;
using openssl::Out;
using openssl::SizeOf;

std::string ToHex(std::string_view bytes, LetterCase letters) {
    const char* digits = letters == LetterCase::Lower ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string text;
    text.reserve(2 * bytes.size());
    // The byte must be unsigned, or values from 0x80 up would give a negative index.
    for (const unsigned char byte : bytes) text.append({digits[byte >> 4], digits[byte & 15]});
    return text;
}

std::optional<std::string> TryFromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (const char* pair = text.begin(); pair != text.end(); pair += 2) {
        uint8_t byte = 0;
        // Parsing stops at the first character that is no hex digit, so "4g" ends one short and is
        // refused.
        if (std::from_chars(pair, pair + 2, byte, 16).ptr != pair + 2) return std::nullopt;
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

std::string ToBase64(std::string_view bytes) {
    // Four characters for every three bytes begun, plus the zero that OpenSSL appends: 4 bytes
    // need 8 + 1. The resize drops the zero.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(Out(text), In(bytes), SizeOf(bytes)));
    return text;
}

std::optional<std::string> TryFromBase64(std::string_view text) {
    std::string packed(text);
    std::erase_if(packed, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    const std::string_view digits = TrimEnd(packed, "=");
    const size_t padding = packed.size() - digits.size();
    if (packed.size() % 4 != 0 || padding > 2) return std::nullopt;
    for (const char c : digits) {
        // An "=" before the end is still in `digits` and is refused here.
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '+' && c != '/') return std::nullopt;
    }

    std::string bytes(packed.size() / 4 * 3, '\0');
    if (EVP_DecodeBlock(Out(bytes), In(packed), SizeOf(packed)) < 0) return std::nullopt;
    // OpenSSL decodes padding as zero bytes: "TQ==" gives 3, of which 2 are cut.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

std::string FromBase64(std::string_view text) {
    auto bytes = TryFromBase64(text);
    if (!bytes) throw FormatError("The text is not Base64.");
    return std::move(*bytes);
}

}  // namespace base
