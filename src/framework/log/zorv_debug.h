#pragma once

#include <optional>

#include "base/handle.h"
#include "framework/log/zorv_log.h"

namespace engine {
class Object;
}

namespace lumbra {
namespace ZORVLogger::Integration {

/// The front of the structured log that most code calls. Each call is one entry, whose message the console shows.
/// A message is anything that has a text; an absent one reads "null". Any thread.
class ZORVDebug {
public:
    using Location = ZORVLog::Location;

    /// A format text, with the place of the call that gives it.
    struct Pattern {
        template <class Text>
        Pattern(const Text& text, Location where = Location::current()) : text(text), where(where) {}

        std::string_view text;
        Location where;
    };

    /// The engine object that a message is about; it may be absent.
    struct Context {
        Context(const engine::Object* object) : object(object) {}
        template <class T>
        Context(const base::Handle<T>& handle) : object(handle.Get()) {}

        [[nodiscard]] std::string Name() const;

        const engine::Object* object;
    };

    static void Log(const auto& message) { Write(LogLevel::Debug, {"message", message}); }
    static void Log(const auto& message, Context context) { Write(LogLevel::Debug, {"message", message}, &context); }
    static void LogIf(bool condition, const auto& message) {
        if (condition) Log(message);
    }

    static void LogWarning(const auto& message) { Write(LogLevel::Warning, {"message", message}); }
    static void LogWarning(const auto& message, Context context) {
        Write(LogLevel::Warning, {"message", message}, &context);
    }

    static void LogError(const auto& message, Location where = Location::current()) {
        Write(LogLevel::Error, {"message", message}, nullptr, where);
    }
    static void LogError(const auto& message, Context context, Location where = Location::current()) {
        Write(LogLevel::Error, {"message", message}, &context, where);
    }

    /// These format only when their level passes, which makes them the ones for busy paths.
    static void LogFormat(Pattern format, const auto&... args) {
        WriteFormat(LogLevel::Debug, format, {base::FormatArgument(args)...});
    }
    static void LogWarningFormat(Pattern format, const auto&... args) {
        WriteFormat(LogLevel::Warning, format, {base::FormatArgument(args)...});
    }
    static void LogErrorFormat(Pattern format, const auto&... args) {
        WriteFormat(LogLevel::Error, format, {base::FormatArgument(args)...});
    }

    /// Logs at Fatal when the condition is false, and goes on.
    static void Assert(bool condition, std::optional<std::string_view> message = {},
                       Location where = Location::current());

    /// The console shows these as errors, not as exceptions, so they start no bug report.
    static void LogException(const std::exception& exception, Location where = Location::current());
    static void LogException(const std::exception& exception, Context context, Location where = Location::current());

private:
    static void Write(LogLevel level, LogField message, const Context* context = nullptr, Location where = {});
    static void WriteFormat(LogLevel level, const Pattern& format, std::initializer_list<base::FormatArgument> args);
};

}  // namespace ZORVLogger::Integration

using ZORVLogger::Integration::ZORVDebug;

}  // namespace lumbra
