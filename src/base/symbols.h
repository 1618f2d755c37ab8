#pragma once

#include <string>
#include <vector>

namespace base {

/// The readable form of a symbol or of a `typeid` name.
[[nodiscard]] std::string Demangle(const char* name);

/// A place in the program. Whatever is not known of it is empty, or 0.
struct CallSite {
    std::string function;
    std::string file;
    int line = 0;
    /// The file name of the library or program.
    std::string module;
};

/// The call that returns to an address, after the calls that were inlined there. The first use reads the program's
/// debug information, and later ones are quick. Any thread; the list lives as long as the process.
[[nodiscard]] const std::vector<CallSite>& CallSitesAt(const void* returnAddress);

}  // namespace base
