#pragma once

#include <optional>
#include <string>

#include "engine/loop/console.h"
#include "framework/log/log_properties.h"

namespace engine {
class Transform;
}

namespace lumbra {

/// The switchable console log: silent until the game's code enables it. Main thread only.
class D {
public:
    /// The text is absent for an absent object.
    using LogHandler = base::Callback<void(engine::LogType, const std::optional<std::string>&)>;

    [[nodiscard]] static bool enable() { return _enable; }
    static void SetEnable(bool enable) { _enable = enable; }
    [[nodiscard]] static const LogHandler& logHandler() { return _logHandler; }
    static void SetLogHandler(LogHandler handler) { _logHandler = std::move(handler); }

    static void Log(const auto& log) { Write(engine::LogType::Information, {{}, log}); }
    static void LogWarning(const auto& warning) { Write(engine::LogType::Warning, {{}, warning}); }
    static void LogError(const auto& error) { Write(engine::LogType::Error, {{}, error}); }

    static void LogFormat(std::string_view format, const auto&... args) {
        if (_enable) Log(base::Format(format, args...));
    }
    static void LogWarningFormat(std::string_view format, const auto&... args) {
        if (_enable) LogWarning(base::Format(format, args...));
    }
    static void LogErrorFormat(std::string_view format, const auto&... args) {
        if (_enable) LogError(base::Format(format, args...));
    }

    /// Hands the object's text to the handler, enabled or not.
    static void Dispatch(engine::LogType logType, const auto& obj) { _logHandler(logType, TextOf({{}, obj})); }

    /// The names of the object's parents and its own, joined by "/"; absent for an absent object.
    [[nodiscard]] static std::optional<std::string> FullPath(const base::Handle<engine::Transform>& t);

private:
    static std::optional<std::string> TextOf(const ZORVLogger::LogField& object);
    static void Write(engine::LogType type, const ZORVLogger::LogField& object);

    static bool _enable;
    static LogHandler _logHandler;
};

}  // namespace lumbra
