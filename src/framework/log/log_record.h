#pragma once

#include <memory>
#include <optional>

#include "base/time/date_time.h"
#include "framework/log/zorv_log.h"
#include "framework/log/zorv_log_writer.h"

namespace lumbra::ZORVLogger {

/// What a log call leaves behind on its own thread: the few facts that cannot be learnt later. The writer's thread
/// makes the entry and its text of them.
class LogRecord final : public ZORVLogWriter::Item {
public:
    LogRecord(LogLevel level, std::string_view eventName, LogProperties properties, ZORVLog::Location where,
              std::shared_ptr<const LogValue> sessionId);

    void AppendTo(std::string& batch) override;

private:
    LogLevel _level;
    int _threadId;
    std::optional<int64_t> _frameCount;
    base::DateTime _time = base::DateTime::UtcNow();
    ZORVLog::Location _where;
    std::shared_ptr<const LogValue> _sessionId;
    std::string _eventName;
    LogProperties _properties;
};

/// Whether the log gives entries the property of its own accord: such a one says nothing of what happened.
[[nodiscard]] bool IsStandardKey(std::string_view key);

/// The line that stands for an entry on the console: its message, or else its event name and the caller's pairs.
[[nodiscard]] std::string ConsoleLine(std::string_view eventName, const LogProperties& properties);

}  // namespace lumbra::ZORVLogger
