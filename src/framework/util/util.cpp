#include "framework/util/util.h"

#include "base/crypto/digest.h"
#include "base/text/pattern.h"
#include "base/text/unicode.h"
#include "engine/application.h"
#include "engine/media/video.h"
#include "framework/files/unix_path.h"

namespace lumbra::Util {
namespace {

using Platform = Framework::RuntimeConfiguration::Platform;

/// The weight of the character at `offset`, which is moved past it.
int64_t NextWeight(std::string_view text, size_t& offset, int64_t nonAscii, int64_t ascii) {
    const char32_t character = base::NextCodePoint(text, offset);
    if (character < 256) return ascii;
    return character > 0xFFFF ? 2 * nonAscii : nonAscii;
}

}  // namespace

std::optional<std::string> Combine(const std::vector<std::string>& args) {
    if (args.empty()) return std::nullopt;
    std::string path;
    for (const std::string& part : args) UnixPath::Append(path, part);
    return path;
}

std::string GetBuiltInPath(Platform platform) {
    if (platform == Platform::Android) return "jar:file://" + engine::Application::PackagePath() + "!/assets";
    return engine::Application::BuiltinFolder();
}

std::string ToBuiltInPath(std::string_view name, Platform platform) {
    std::string path = GetBuiltInPath(platform);
    UnixPath::Append(path, name);
    return path;
}

std::string GetPlatformName() { return "34a6e5d64ade17ef4e51612c50dd72f5"; }

std::string GetManifestFileName() { return GetPlatformName(); }

std::optional<std::string> GetMd5Hash(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    return base::Md5Hex(bytes);
}

bool IsLenthLegal(std::string_view text, int maxLen, int nonAsciiCounting, int asciiCounting) {
    int64_t length = 0;
    for (size_t offset = 0; offset < text.size();) length += NextWeight(text, offset, nonAsciiCounting, asciiCounting);
    return length <= maxLen;
}

std::string Trim(std::string_view text, int maxLen, int nonAsciiCounting, int asciiCounting) {
    int64_t length = 0;
    for (size_t offset = 0; offset < text.size();) {
        const size_t start = offset;
        length += NextWeight(text, offset, nonAsciiCounting, asciiCounting);
        if (length > maxLen) return std::string(text.substr(0, start));
    }
    return std::string(text);
}

bool ContainsSensitive(std::string_view text, const std::vector<std::string>& sensitiveWords) {
    for (const std::string& word : sensitiveWords) {
        for (const base::Match& match : base::Pattern(word, {.ignoreCase = true}).FindAll(text)) {
            if (!match[0].empty()) return true;
        }
    }
    return false;
}

void PlayWhilePrepared(const base::Handle<engine::VideoPlayer>& vp) {
    if (vp && vp->IsPrepared()) vp->Play();
}

}  // namespace lumbra::Util
