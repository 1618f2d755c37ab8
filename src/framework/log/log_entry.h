#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/time/date_time.h"
#include "framework/log/log_properties.h"

namespace lumbra::ZORVLogger {

/// One entry of the structured log, as it stands in the daily file.
struct LogEntry {
    /// How deep lists and maps may lie inside one another.
    static constexpr int kMaxDepth = 100;
    static constexpr std::string_view kTimeFormat = "yyyy-MM-dd HH:mm:ss.fff";

    std::string uuid;
    /// UTC, in kTimeFormat.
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

/// The time in LogEntry::kTimeFormat. Only a new second is formatted from scratch: the text stays the thread's own and
/// holds until its next call.
[[nodiscard]] std::string_view TimeTextOf(base::DateTime utc);

/// A member of an entry's properties, by reference.
using PropertyRef = std::pair<std::string_view, const LogValue*>;

/// Appends the text of an entry made of these parts, without making the entry. Its properties are `standard` with `own`
/// merged over them, as LogProperties::Merge does: a pair of `own` whose key is standard takes that pair's place, and
/// the others follow in their order. Nothing is copied.
void AppendEntryJson(std::string& out, std::string_view uuid, std::string_view time, std::string_view eventName,
                     std::span<const PropertyRef> standard, const LogProperties& own);

}  // namespace lumbra::ZORVLogger
