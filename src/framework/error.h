#pragma once

#include <optional>
#include <string>
#include <utility>

namespace lumbra {

/// Why an operation failed. A fallible operation returns `std::optional<Error>` or a `Fallible<T>`; an error with an
/// empty message is still an error.
class Error {
public:
    Error(std::string message) : _message(std::move(message)) {}
    Error(const char* message) : _message(message) {}
    Error(std::string message, const std::string& stackTrace)
        : _message(std::move(message)), _stackTrace("\n" + stackTrace) {}

    [[nodiscard]] const std::string& Message() const { return _message; }
    /// Empty, or beginning with a line break so that it can follow the message.
    [[nodiscard]] const std::string& StackTrace() const { return _stackTrace; }

    /// Replaces the stack trace by that of the caller.
    Error& WithStackTrace();

    [[nodiscard]] std::string ToString() const { return _message + _stackTrace; }
    operator const std::string&() const { return _message; }

private:
    std::string _message;
    std::string _stackTrace;
};

/// A result and the error beside it, which is absent on success.
template <class T>
using Fallible = std::pair<T, std::optional<Error>>;

}  // namespace lumbra
