#include "engine/platform/url_opener.h"

#include <algorithm>

#include <SDL_error.h>
#include <SDL_misc.h>

#include "base/text/strings.h"
#include "engine/loop/console.h"
#include "engine/net/url.h"

namespace engine {
namespace {

std::function<void(const std::string&)> replacement;

bool HasRemoteScheme(std::string_view url) {
    const auto scheme = url.substr(0, url.find(':'));
    if (scheme.empty() || scheme == url || !base::IsAsciiLetter(scheme.front())) return false;
    return std::ranges::all_of(scheme, net::IsSchemeCharacter) && !base::EqualsIgnoreCase(scheme, "file");
}

bool Refuse(const std::string& url, const std::string& reason) {
    Console::Warning("Cannot open '" + url + "': " + reason);
    return false;
}

}  // namespace

bool UrlOpener::Open(const std::string& url) {
    if (!HasRemoteScheme(url)) return Refuse(url, "not the URL of a page");
    if (replacement) {
        replacement(url);
        return true;
    }
    return SDL_OpenURL(url.c_str()) == 0 || Refuse(url, SDL_GetError());
}

void UrlOpener::Replace(std::function<void(const std::string&)> opener) { replacement = std::move(opener); }

}  // namespace engine
