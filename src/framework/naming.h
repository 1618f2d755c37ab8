#pragma once

#include <optional>
#include <string>

namespace lumbra::Framework::Naming {

/// Maps the logical names of bundles to the names that their files are stored under.
class INaming {
public:
    virtual ~INaming() = default;

    /// The stored name of a logical name.
    virtual std::optional<std::string> Get(const std::string& name) = 0;
    /// The logical name of a stored name, when it is known.
    virtual std::optional<std::string> ResetMD5Name(const std::string& ret) = 0;
};

}  // namespace lumbra::Framework::Naming
