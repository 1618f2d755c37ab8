#include "base/symbols.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <backtrace.h>
#include <cxxabi.h>
#include <dlfcn.h>
#include <link.h>

#include "base/files/paths.h"

namespace base {
namespace {

void IgnoreError(void*, const char*, int) {}

uint64_t CountLibraryLoads() {
    uint64_t loads = 0;
    const auto readFirst = [](dl_phdr_info* info, size_t, void* out) {
        *static_cast<uint64_t*>(out) = info->dlpi_adds;
        return 1;
    };
    dl_iterate_phdr(readFirst, &loads);
    return loads;
}

/// The compiler names files from the build folder; this names them from the root of the project.
std::string FromProjectRoot(std::string_view file) {
    const size_t up = file.rfind("../");
    if (file.starts_with('.') && up != file.npos) file.remove_prefix(up + 3);
    return std::string(file.starts_with("./") ? file.substr(2) : file);
}

class Symbols {
public:
    const std::vector<CallSite>& At(const void* returnAddress) {
        const std::lock_guard lock(_mutex);
        auto& sites = _known[returnAddress];
        // The return address itself may already belong to the next line.
        if (sites.empty()) sites = LookUp(static_cast<const char*>(returnAddress) - 1);
        return sites;
    }

private:
    std::vector<CallSite> LookUp(const void* address) {
        std::vector<CallSite> sites = ReadLines(address);
        // A reader knows only the libraries that were there when it was made. A game's module comes later.
        if (const uint64_t loads = CountLibraryLoads(); sites.empty() && loads != _loads) {
            _loads = loads;
            _readers.push_back(backtrace_create_state(nullptr, 0, IgnoreError, nullptr));
            sites = ReadLines(address);
        }
        if (sites.empty()) sites.emplace_back();
        ReadFullName(address, sites.back().function);
        if (Dl_info library{}; dladdr(address, &library)) {
            for (CallSite& site : sites) site.module = FileNameOf(library.dli_fname);
        }
        return sites;
    }

    std::vector<CallSite> ReadLines(const void* address) const {
        const auto add = [](void* out, uintptr_t, const char* file, int line, const char* function) {
            auto& sites = *static_cast<std::vector<CallSite>*>(out);
            if (file) sites.push_back({function ? Demangle(function) : "", FromProjectRoot(file), line});
            return 0;
        };
        std::vector<CallSite> sites;
        if (Reader()) backtrace_pcinfo(Reader(), reinterpret_cast<uintptr_t>(address), add, IgnoreError, &sites);
        return sites;
    }

    /// Line tables give a function's bare name at best; the symbol table has its class too.
    void ReadFullName(const void* address, std::string& name) const {
        const auto set = [](void* out, uintptr_t, const char* symbol, uintptr_t, uintptr_t) {
            if (symbol) *static_cast<std::string*>(out) = Demangle(symbol);
        };
        if (Reader()) backtrace_syminfo(Reader(), reinterpret_cast<uintptr_t>(address), set, IgnoreError, &name);
    }

    [[nodiscard]] backtrace_state* Reader() const { return _readers.empty() ? nullptr : _readers.back(); }

    std::mutex _mutex;
    std::vector<backtrace_state*> _readers;  // They cannot be freed.
    uint64_t _loads = 0;
    std::unordered_map<const void*, std::vector<CallSite>> _known;
};

}  // namespace

std::string Demangle(const char* name) {
    const std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name, nullptr, nullptr, nullptr),
                                                           std::free);
    return text ? text.get() : name;
}

const std::vector<CallSite>& CallSitesAt(const void* returnAddress) {
    // Never destroyed: errors are still logged while the process exits.
    static auto* symbols = new Symbols;
    return symbols->At(returnAddress);
}

}  // namespace base
