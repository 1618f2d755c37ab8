/*
 * Gives a name its MD5 text the first time it is asked for and keeps the pair in two maps, one for
 * each direction, which `Remember` fills together. The way back therefore works only for names
 * that have been through `Get` or the constructor.
 */
#include "assets/packages/md5_naming.h"

#include "base/crypto/digest.h"

namespace lumbra::Framework::Naming {

Md5Naming::Md5Naming(size_t capacity) : _cache(capacity), _reverseCache(capacity) {}

Md5Naming::Md5Naming(const base::OrderedMap<std::string, std::string>& dict) : Md5Naming(dict.size()) {
    for (const auto& [name, stored] : dict) Remember(name, stored);
}

std::optional<std::string> Md5Naming::Get(const std::string& name) {
    if (name.empty()) return std::nullopt;
    // A pair taken over by the constructor wins, since only an unknown name is hashed.
    if (!_cache.contains(name)) Remember(name, base::Md5Hex(name));
    return _cache.at(name);
}

std::optional<std::string> Md5Naming::ResetMD5Name(const std::string& ret) {
    const auto found = _reverseCache.find(ret);
    return found == _reverseCache.end() ? std::nullopt : std::optional(found->second);
}

void Md5Naming::Remember(const std::string& name, const std::string& stored) {
    _cache[name] = stored;
    _reverseCache[stored] = name;
}

}  // namespace lumbra::Framework::Naming
