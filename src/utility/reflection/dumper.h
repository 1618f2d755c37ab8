#pragma once

#include <source_location>
#include <string>
#include <string_view>

#include "base/value.h"

namespace lumbra::UtilityLibs {

/// Shows the public instance members of registered types as text, for debugging.
class Dumper {
public:
    /// A property that cannot be read is left out and reported to the console.
    [[nodiscard]] static std::string Dump(const base::Value& o);
    /// Dumps what a dotted path leads to.
    [[nodiscard]] static std::string Dump(const base::Value& o, std::string_view fieldName);
    /// The value that a dotted path leads to or, when there is no such member, a text that says so.
    [[nodiscard]] static base::Value FindField(const base::Value& o, std::string_view fieldName);

    /// Writes `msg` to the console with the caller's file, line and method.
    static void Debug(const base::Value& msg, std::source_location caller = std::source_location::current(),
                      const char* method = __builtin_FUNCTION());
};

}  // namespace lumbra::UtilityLibs
