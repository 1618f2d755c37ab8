#include "base/exception.h"

#include <typeinfo>

#include <boost/core/demangle.hpp>
#include <boost/stacktrace.hpp>
#include <dlfcn.h>

#include "base/files/paths.h"

namespace base {

CallStack CallStack::Capture(int skip) {
    constexpr size_t kMaxDepth = 32;
    CallStack stack;
    for (const auto& frame : boost::stacktrace::stacktrace(skip + 1, kMaxDepth)) {
        stack._frames.push_back(frame.address());
    }
    return stack;
}

std::string CallStack::Text() const {
    std::string text;
    for (const void* address : _frames) {
        const boost::stacktrace::frame frame(address);
        text += frame.name() + " (at " + frame.source_file() + ":" + std::to_string(frame.source_line()) + ")\n";
    }
    return text;
}

std::vector<std::string> CallStack::Functions() const {
    std::vector<std::string> functions;
    for (const void* address : _frames) functions.push_back(boost::stacktrace::frame(address).name());
    return functions;
}

std::string CallStack::Module() const {
    Dl_info module{};
    return !_frames.empty() && dladdr(_frames.front(), &module) ? FileNameOf(module.dli_fname) : "";
}

Exception::Exception(const std::string& message) : std::runtime_error(message), _stack(CallStack::Capture(1)) {}

std::string TypeNameOf(const std::exception& error) {
    const std::string name = FullTypeNameOf(error);
    return name.substr(name.rfind(':') + 1);
}

std::string FullTypeNameOf(const std::exception& error) { return boost::core::demangle(typeid(error).name()); }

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
