#pragma once

#include <string>

#include "base/time/date_time.h"
#include "framework/log/log_properties.h"

namespace lumbra::ZORVLogger {

/// One entry of the structured log, as it stands in the daily file.
struct LogEntry {
    /// How deep lists and maps may lie inside one another.
    static constexpr int kMaxDepth = 100;

    std::string uuid;
    /// UTC, as "yyyy-MM-dd HH:mm:ss.fff".
    std::string time;
    std::string event_name;
    LogProperties properties;

    explicit LogEntry(std::string eventName = {}, base::DateTime utc = base::DateTime::UtcNow());

    LogEntry& SetEvent(std::string eventName);
    LogEntry& AddProperties(LogProperties props);
    template <class T>
    LogEntry& AddProperty(std::string_view key, const T& value) {
        properties.Set(key, value);
        return *this;
    }

    /// Appends the entry as indented, pure-ASCII JSON that begins with a line break.
    void AppendJson(std::string& out) const;

    /// Throws ArgumentError for properties that are nested too deeply to be written.
    static void CheckDepth(const LogProperties& props);
};

}  // namespace lumbra::ZORVLogger
