#pragma once

#include <optional>
#include <string>

#include "base/text/format.h"

namespace lumbra {

/// The report diary: lines kept in memory, without limit, for bug reports. It records no severity. Main thread only.
class RD {
public:
    /// The line between the diary's sections.
    static constexpr std::string_view kSeparator = "——————————";

    /// Lines begin with the time in UTC+8.
    static inline bool logTime = true;
    /// Lines are scrambled, which loses whatever then is no valid text.
    static inline bool safeMode = false;
    /// Absent until the first line.
    static std::optional<std::string> logs;

    static void Log(const auto& log) { Append(base::ToText(log)); }
    static void LogWarning(const auto& warning) { Log(warning); }
    static void LogError(const auto& error) { Log(error); }

    static void LogFormat(std::string_view format, const auto&... args) { Append(base::Format(format, args...)); }
    static void LogWarningFormat(std::string_view format, const auto&... args) { LogFormat(format, args...); }
    static void LogErrorFormat(std::string_view format, const auto&... args) { LogFormat(format, args...); }

    [[nodiscard]] static std::optional<std::string> GetLog() { return logs; }
    static void Clear();

    /// Sends the diary as a bug report, unless it is empty.
    static void Commit(const std::string& title, const std::string& desc);

private:
    static void Append(std::string text);
};

}  // namespace lumbra
