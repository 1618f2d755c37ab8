/*
 * Keeps a call chain as raw return addresses and resolves them anew each time text, function names
 * or the module are asked for. All three go through `SitesOf`, which leaves out the error's own
 * constructors. The free functions accept any `std::exception` but find a stack only in an
 * `Exception`.
 */
#include "base/exception.h"

#include <algorithm>
#include <typeinfo>

#include <execinfo.h>

#include "base/symbols.h"
#include "base/text/format.h"
#include "base/text/strings.h"

namespace base {
namespace {

bool IsErrorConstructor(const CallSite& site) {
    return site.file.ends_with("base/exception.h") || site.function == "Exception" ||
           Contains(site.function, "::Exception(");
}

/// Begins where an error was thrown, not inside its constructors.
std::vector<CallSite> SitesOf(const std::vector<const void*>& frames) {
    std::vector<CallSite> sites;
    for (const void* address : frames) {
        for (const CallSite& site : CallSitesAt(address)) {
            // Only leading constructor sites are dropped; once one site is kept, a later
            // constructor stays as a real caller.
            if (!sites.empty() || !IsErrorConstructor(site)) sites.push_back(site);
        }
    }
    return sites;
}

}  // namespace

// Inlined, `__builtin_return_address(0)` would name a frame further out than the caller.
[[gnu::noinline]] CallStack CallStack::Capture(int skip) {
    constexpr int kMaxDepth = 40;
    void* frames[kMaxDepth];
    void** const end = frames + backtrace(frames, kMaxDepth);
    // A sanitizer's wrapper may stand first, so count from the caller's own frame.
    void** const caller = std::find(frames, end, __builtin_return_address(0));
    CallStack stack;
    // With 10 frames, the caller at index 1 and `skip` 1, frames 2 to 9 stay. If the caller is not
    // among the frames taken, `caller` is `end` and the stack is empty.
    stack._frames.assign(caller + std::min<ptrdiff_t>(skip, end - caller), end);
    return stack;
}

std::string CallStack::Text() const {
    std::string text;
    for (const CallSite& site : SitesOf(_frames)) {
        const std::string place = site.line > 0 ? Concat("at ", site.file, ":", site.line) : "in " + site.module;
        text += Concat(site.function.empty() ? "?" : site.function, " (", place, ")\n");
    }
    return text;
}

std::vector<std::string> CallStack::Functions() const {
    std::vector<std::string> functions;
    for (CallSite& site : SitesOf(_frames)) functions.push_back(std::move(site.function));
    return functions;
}

std::string CallStack::Module() const {
    const auto sites = SitesOf(_frames);
    return sites.empty() ? "" : sites.front().module;
}

// Skips this constructor's own frame; those of derived errors are left to `SitesOf`.
Exception::Exception(const std::string& message) : std::runtime_error(message), _stack(CallStack::Capture(1)) {}

std::string TypeNameOf(const std::exception& error) {
    const std::string name = FullTypeNameOf(error);
    // Without a colon, `npos + 1` wraps to 0 and the whole name stays.
    return name.substr(name.rfind(':') + 1);
}

std::string FullTypeNameOf(const std::exception& error) { return Demangle(typeid(error).name()); }

std::string StackTextOf(const std::exception& error) {
    const auto* ours = dynamic_cast<const Exception*>(&error);
    return ours ? ours->StackText() : "";
}

std::string SourceOf(const std::exception& error) {
    const auto* ours = dynamic_cast<const Exception*>(&error);
    return ours ? ours->Source() : "";
}

std::string Describe(const std::exception& error) {
    const std::string stack = StackTextOf(error);
    return TypeNameOf(error) + ": " + error.what() + (stack.empty() ? "" : "\n" + stack);
}

}  // namespace base
