#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "base/ordered_map.h"
#include "framework/naming.h"

namespace lumbra::Framework::Naming {

/// Stores a bundle under the MD5 of its name as it stands, and remembers each pair for the way back. Main thread only.
class Md5Naming : public INaming {
public:
    Md5Naming() = default;
    explicit Md5Naming(size_t capacity);
    /// Takes over pairs of logical and stored name. Of two with one stored name, the way back leads to the later.
    explicit Md5Naming(const base::OrderedMap<std::string, std::string>& dict);

    /// Absent for an empty name.
    std::optional<std::string> Get(const std::string& name) override;
    std::optional<std::string> ResetMD5Name(const std::string& ret) override;

private:
    void Remember(const std::string& name, const std::string& stored);

    std::unordered_map<std::string, std::string> _cache;
    std::unordered_map<std::string, std::string> _reverseCache;
};

}  // namespace lumbra::Framework::Naming
