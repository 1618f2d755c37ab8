/*
 * Takes web addresses apart, escapes them, and reads the URLs that need no network. `HostOf`
 * escapes a URL before libcurl parses it and remembers the last answer per thread, which needs no
 * lock. `ReadLocalUrl` goes by the prefix: a plain file is read whole, while an entry of a package
 * is unpacked block by block through libzip. Both ways hold the size against the same ceiling.
 */
#include "engine/net/url.h"

#include <algorithm>
#include <memory>

#include <curl/curl.h>
#include <zip.h>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/text/escape.h"
#include "base/text/strings.h"

namespace engine::net {
namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kPackageScheme = "jar:file://";

// The parser allocates the text, which `curl_free` must release. The result is copied out of it
// before `owner` goes.
std::optional<std::string> PartOf(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return std::nullopt;
    const std::unique_ptr<char, void (*)(void*)> owner(text, curl_free);
    return text;
}

// A ceiling of 0 is none, and a body of exactly `maxSize` bytes passes.
void CheckSize(uint64_t size, uint64_t maxSize) {
    if (maxSize > 0 && size > maxSize) throw BodyTooLargeError(BodyTooLargeText(maxSize));
}

std::string ReadPackageEntry(const std::string& package, const std::string& entry, uint64_t maxSize) {
    const std::unique_ptr<zip_t, void (*)(zip_t*)> archive(zip_open(package.c_str(), ZIP_RDONLY, nullptr), zip_discard);
    if (!archive) throw base::IoError("Cannot open the package " + package);
    // Declared after the archive, so that it is closed before the archive it reads from.
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen(archive.get(), entry.c_str(), 0),
                                                                 zip_fclose);
    if (!file) throw base::IoError("The package " + package + " has no entry " + entry);

    // Reading to the very end is what makes libzip check the CRC.
    std::string bytes;
    char block[64 * 1024];
    while (const auto count = zip_fread(file.get(), block, sizeof block)) {
        if (count < 0) throw base::IoError("Cannot read " + entry + ": " + zip_file_strerror(file.get()));
        // Checked before the block is added, so `bytes` never passes the ceiling, however much the
        // entry unpacks to.
        CheckSize(bytes.size() + count, maxSize);
        bytes.append(block, count);
    }
    return bytes;
}

std::optional<std::string> ParseHost(std::string_view url) {
    const std::unique_ptr<CURLU, void (*)(CURLU*)> parsed(curl_url(), curl_url_cleanup);
    // libcurl refuses blanks and control characters, hence the escaping first. A text without a
    // scheme fails here too, since no flag lets the parser guess one.
    if (curl_url_set(parsed.get(), CURLUPART_URL, EscapeUrl(url).c_str(), 0) != CURLUE_OK) return std::nullopt;
    const auto scheme = PartOf(parsed.get(), CURLUPART_SCHEME);
    if (scheme != "http" && scheme != "https") return std::nullopt;
    return PartOf(parsed.get(), CURLUPART_HOST);
}

}  // namespace

std::optional<std::string> HostOf(std::string_view url) {
    // Once escaped, what follows the authority holds only characters that the parser takes as they are, so the answer
    // for one URL holds for all under the same scheme and authority; a run asks it for every request to its mirror.
    constexpr size_t kLongestRemembered = 64 << 10;
    const auto scheme = url.find("://");
    if (scheme == url.npos || scheme == 0 || !std::ranges::all_of(url.substr(0, scheme), IsSchemeCharacter) ||
        url.size() > kLongestRemembered) {
        return ParseHost(url);
    }
    const std::string_view authority = url.substr(0, std::min(url.find_first_of("/?", scheme + 3), url.size()));
    thread_local std::optional<std::pair<std::string, std::optional<std::string>>> last;
    if (!last || last->first != authority) last.emplace(authority, ParseHost(url));
    return last->second;
}

std::string EscapeUrl(std::string_view url) {
    std::string escaped;
    EscapeUrl(url, escaped);
    return escaped;
}

std::string& EscapeUrl(std::string_view url, std::string& out) {
    const auto scheme = url.find("://");
    const auto path = std::min(url.find_first_of("/?", scheme == url.npos ? 0 : scheme + 3), url.size());
    // `url` must not view `out`, whose text is overwritten here before the rest of `url` is read.
    out.assign(url.substr(0, path));
    return base::PercentEncodeUrl(url.substr(path), out);
}

std::string EncodeForm(const Fields& form) {
    std::string body;
    for (const auto& [name, value] : form) {
        if (!body.empty()) body += '&';
        body += base::PercentEncode(name) + '=' + base::PercentEncode(value);
    }
    return body;
}

bool IsLocalUrl(std::string_view url) { return url.starts_with(kFileScheme) || url.starts_with(kPackageScheme); }

std::string UrlOfPath(std::string_view path) {
    return base::Contains(path, "://") ? std::string(path) : std::string(kFileScheme).append(path);
}

std::string ReadLocalUrl(std::string_view url, uint64_t maxSize) {
    if (url.starts_with(kFileScheme)) {
        const std::string path(url.substr(kFileScheme.size()));
        // Asked first, so that a file past the ceiling is not read at all.
        if (const auto size = base::FileSize(path)) CheckSize(*size, maxSize);
        return base::ReadFile(path);
    }

    const auto split = url.find("!/");
    if (!url.starts_with(kPackageScheme) || split == url.npos) {
        throw base::IoError("Not a local URL: " + std::string(url));
    }
    return ReadPackageEntry(std::string(url.substr(kPackageScheme.size(), split - kPackageScheme.size())),
                            std::string(url.substr(split + 2)), maxSize);
}

}  // namespace engine::net
