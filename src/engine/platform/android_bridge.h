#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/exception.h"

namespace engine {

/// There is no bridge, a class or member is missing, the arguments fit no method, or the Java side threw.
struct JavaError : base::Exception {
    using Exception::Exception;
};

class JavaObject;
class JavaPeer;

/// An argument or a result. The first alternative is Java's null, and the result of a method without one.
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, JavaObject>;
using JavaArguments = std::vector<JavaValue>;

/// A handle on a Java object, or on a class and its static members. The last copy releases it. Any thread.
///
/// `Result` is one of JavaValue's types. A null gives an empty text or a null handle; ask for an optional to tell.
class JavaObject {
public:
    JavaObject() = default;
    explicit JavaObject(std::shared_ptr<JavaPeer> peer) : _peer(std::move(peer)) {}

    explicit operator bool() const { return _peer != nullptr; }
    bool operator==(const JavaObject&) const = default;

    /// Calls the public method that the arguments fit: `tool.Call<std::string>("Init", {context, "id", 7})`.
    template <class Result = void>
    Result Call(const std::string& method, const JavaArguments& arguments) const;
    template <class Result = void>
    Result Call(const std::string& method) const;

    template <class Result>
    [[nodiscard]] Result Get(const std::string& field) const;

    /// Throws JavaError for a null handle.
    [[nodiscard]] JavaPeer& Peer() const;

private:
    template <class Result>
    static Result Take(JavaValue value, const std::string& member);

    std::shared_ptr<JavaPeer> _peer;
};

/// An absent text is Java's null.
[[nodiscard]] inline JavaValue TextOrNull(const std::optional<std::string>& text) {
    return text ? JavaValue(*text) : JavaValue();
}

/// What stands behind a handle.
class JavaPeer {
public:
    virtual ~JavaPeer() = default;
    virtual JavaValue Call(const std::string& method, const JavaArguments& arguments) = 0;
    virtual JavaValue Get(const std::string& field) = 0;
};

/// What stands behind the bridge: a virtual machine, or a test's stand-in. Classes are named as in "a.b.Outer$Inner".
class JavaRuntime {
public:
    virtual ~JavaRuntime() = default;
    virtual JavaObject Class(const std::string& name) = 0;
    virtual JavaObject New(const std::string& className, const JavaArguments& arguments) = 0;
};

/// The way to the app's Android side. It is present once a virtual machine has loaded the engine's library; until then
/// every call throws JavaError. Any thread.
namespace AndroidBridge {

/// It has the static fields "currentActivity" and "currentContext", and the native method
/// `static void sendMessage(String object, String method, String text)`.
inline constexpr const char* kPlayerClass = "com.lumbra.engine.PlayerActivity";

[[nodiscard]] bool IsPresent();
/// Gives the runtime that it replaces. Null takes the bridge away.
std::shared_ptr<JavaRuntime> Install(std::shared_ptr<JavaRuntime> runtime);

[[nodiscard]] JavaObject Class(const std::string& name);
[[nodiscard]] JavaObject New(const std::string& className, const JavaArguments& arguments = {});

[[nodiscard]] JavaObject CurrentActivity();
[[nodiscard]] JavaObject CurrentContext();

/// The bytes that the activity manager reports as "availMem".
[[nodiscard]] int64_t AvailableMemory();

/// A message from the Android side: later, on the main thread and in order, calls `method` with the text on the
/// components of the scene object of that name. Without a receiver it warns on the console.
void PostMessage(std::string object, std::string method, std::string text);

}  // namespace AndroidBridge

template <class Result>
Result JavaObject::Call(const std::string& method, const JavaArguments& arguments) const {
    return Take<Result>(Peer().Call(method, arguments), method);
}

template <class Result>
Result JavaObject::Call(const std::string& method) const {
    return Call<Result>(method, {});
}

template <class Result>
Result JavaObject::Get(const std::string& field) const {
    return Take<Result>(Peer().Get(field), field);
}

template <class Result>
Result JavaObject::Take([[maybe_unused]] JavaValue value, [[maybe_unused]] const std::string& member) {
    if constexpr (!std::is_void_v<Result>) {
        if (!std::is_arithmetic_v<Result> && std::holds_alternative<std::monostate>(value)) return Result();
        if constexpr (requires(Result result) { result.has_value(); }) {
            return Take<typename Result::value_type>(std::move(value), member);
        } else {
            if (auto* result = std::get_if<Result>(&value)) return std::move(*result);
            throw JavaError(member + " gave a value of another type");
        }
    }
}

}  // namespace engine
