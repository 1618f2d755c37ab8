/*
 * Judges contents against an expected length and MD5 digest. The entry points differ in where the
 * two values come from and share one comparison, which looks at the length first. The digest
 * reaches it as a callable, so hashing waits until then.
 */
#include "base/files/integrity.h"

#include <algorithm>

#include "base/crypto/digest.h"
#include "base/crypto/encoding.h"
#include "base/crypto/md5_stream.h"
#include "base/exception.h"
#include "base/files/files.h"
#include "base/text/strings.h"

namespace base {
namespace {

/// Asks for the digest only when it decides the matter.
Integrity Check(int64_t length, const auto& md5Hex, const ExpectedContent& expected) {
    if (expected.length > 0 && length != expected.length) return Integrity::WrongLength;
    const std::string_view hash = Trim(expected.hash, "\"'");
    if (IsMd5Hex(hash) && !EqualsIgnoreCase(md5Hex(), hash)) return Integrity::WrongDigest;
    return Integrity::Intact;
}

}  // namespace

bool IsMd5Hex(std::string_view text) {
    // Checked for every file, so without decoding it.
    const auto isHexDigit = [](char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); };
    // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61), so one range serves both cases.
    return text.size() == 32 && std::ranges::all_of(text, isHexDigit);
}

Integrity CheckBody(std::string_view body, const ExpectedContent& expected) {
    return Check(std::ssize(body), [&] { return Md5HexInLanes(body); }, expected);
}

Integrity CheckFile(const std::string& path, const ExpectedContent& expected) {
    const auto length = FileSize(path);
    if (!length) return Integrity::Unreadable;
    try {
        // The digest is computed inside this call, so the try must enclose it: reading can fail
        // even after the length was found.
        return Check(*length, [&] { return Md5HexOfFile(path); }, expected);
    } catch (const IoError&) {
        return Integrity::Unreadable;
    }
}

Integrity CheckMeasured(int64_t length, std::string_view md5Hex, const ExpectedContent& expected) {
    return Check(length, [&] { return md5Hex; }, expected);
}

}  // namespace base
