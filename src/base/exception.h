#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace base {

/// The calls that led to a point in the program. Cheap to take; names are looked up only for its text.
class CallStack {
public:
    /// The stack of the caller, less its innermost `skip` calls.
    static CallStack Capture(int skip = 0);

    /// One call a line, innermost first: "Function (at file.cpp:57)".
    [[nodiscard]] std::string Text() const;
    /// The functions alone, innermost first. A name that cannot be found is empty.
    [[nodiscard]] std::vector<std::string> Functions() const;
    /// The file name of the library or program that made the innermost call; empty when it is not known.
    [[nodiscard]] std::string Module() const;

private:
    std::vector<const void*> _frames;
};

/// The root of everything that the project throws. It remembers where it was made.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message);

    [[nodiscard]] std::string StackText() const { return _stack.Text(); }
    [[nodiscard]] std::string Source() const { return _stack.Module(); }

private:
    CallStack _stack;
};

// clang-format off
struct AmbiguousMatchError : Exception { using Exception::Exception; };
struct ArgumentError : Exception { using Exception::Exception; };
struct ArgumentNullError : ArgumentError { using ArgumentError::ArgumentError; };
struct FormatError : Exception { using Exception::Exception; };
struct InvalidCastError : Exception { using Exception::Exception; };
struct InvalidOperationError : Exception { using Exception::Exception; };
struct IoError : Exception { using Exception::Exception; };
struct KeyNotFoundError : Exception { using Exception::Exception; };
struct NullReferenceError : Exception { using Exception::Exception; };
struct OutOfRangeError : ArgumentError { using ArgumentError::ArgumentError; };
struct OverflowError : Exception { using Exception::Exception; };
struct TimeoutError : Exception { using Exception::Exception; };
// clang-format on

struct CancelledError : Exception {
    explicit CancelledError(const std::string& message = "The operation was canceled.") : Exception(message) {}
};

/// The name of the error's class, without namespaces: "IoError".
[[nodiscard]] std::string TypeNameOf(const std::exception& error);
/// With its namespaces: "base::IoError".
[[nodiscard]] std::string FullTypeNameOf(const std::exception& error);

/// The stack text of one of our exceptions, and the module that made it; empty for any other.
[[nodiscard]] std::string StackTextOf(const std::exception& error);
[[nodiscard]] std::string SourceOf(const std::exception& error);

/// The class, the message and the stack text, as a log shows them.
[[nodiscard]] std::string Describe(const std::exception& error);

}  // namespace base
