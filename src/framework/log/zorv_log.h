#pragma once

#include <atomic>
#include <exception>
#include <source_location>
#include <string>
#include <string_view>

#include "base/enum_names.h"
#include "framework/log/log_properties.h"

namespace lumbra {
namespace ZORVLogger {

enum class LogLevel { Debug, Info, Warning, Error, Fatal };
ENUM_NAMES(LogLevel, Debug, Info, Warning, Error, Fatal)

/// The process-wide structured log: each call is one JSON entry in the daily file and one line on the console.
/// Any thread.
///
///     ZORVLog::Info("File_Done", {{"name", name}, {"size", size}});
///
/// A call copies its values and shows its line; the writer's thread does the rest. One below the minimum level copies
/// nothing. The first call that passes initialises the log, if nobody has.
class ZORVLog {
public:
    using Location = std::source_location;

    /// Throws IoError when the folder cannot be made; entries then go to the console alone. An empty folder stands for
    /// the default one. A second call only warns.
    static void Initialize(const std::string& logDirectory = {}, LogLevel minLogLevel = LogLevel::Debug);
    /// Writes what is queued and ends the session. It runs by itself when the application quits.
    static void Shutdown();
    /// Returns once every entry logged so far is in the file.
    static void Flush();

    [[nodiscard]] static std::string DefaultLogPath();

    static void SetLogLevel(LogLevel level) { _currentLogLevel = level; }
    static void SetConsoleOutput(bool enable);
    static void SetFileOutput(bool enable);
    [[nodiscard]] static bool IsEnabled(LogLevel level) {
        return level >= _currentLogLevel.load(std::memory_order_relaxed);
    }

    static void Log(LogLevel level, std::string_view eventName, LogFields properties = {},
                    Location where = Location::current());

    static void LogDebug(std::string_view eventName, LogFields properties = {}) {
        Log(LogLevel::Debug, eventName, properties);
    }
    static void Info(std::string_view eventName, LogFields properties = {}) {
        Log(LogLevel::Info, eventName, properties);
    }
    static void Warning(std::string_view eventName, LogFields properties = {}) {
        Log(LogLevel::Warning, eventName, properties);
    }
    static void Error(std::string_view eventName, LogFields properties = {}, Location where = Location::current()) {
        Log(LogLevel::Error, eventName, properties, where);
    }
    static void Fatal(std::string_view eventName, LogFields properties = {}, Location where = Location::current()) {
        Log(LogLevel::Fatal, eventName, properties, where);
    }

    static void Message(std::string_view message, LogLevel level = LogLevel::Info,
                        Location where = Location::current());
    /// Durations are in milliseconds.
    static void Performance(std::string_view eventName, float duration, LogFields additionalProperties = {});
    static void NetworkRequest(std::string_view url, std::string_view method, int statusCode, float duration,
                               LogFields additionalProperties = {});
    static void Exception(const std::exception& ex, LogFields additionalProperties = {},
                          Location where = Location::current());

private:
    static std::atomic<LogLevel> _currentLogLevel;
};

}  // namespace ZORVLogger

using ZORVLogger::LogLevel;
using ZORVLogger::LogProperties;
using ZORVLogger::ZORVLog;

}  // namespace lumbra
