#pragma once

#include <string>
#include <string_view>

#include "base/callback.h"
#include "engine/loop/console.h"

namespace lumbra::Framework::BugReport {

/// Sends bug reports: on request, and by itself, with the diary and a screenshot, for the first exception of the
/// process that reaches the console outside the editor. It waits for no answer. Main thread only.
class BugReporter {
public:
    /// Runs once, when the first exception is caught and before its report is made.
    static base::Callback<void()> catchedException;
    static std::string ExtraInfo;

    /// Does nothing without a `serverUrl`.
    static void Initialize(const std::string& serverUrl, const std::string& uploadUrl);
    /// Stops watching the console.
    static void Release();

    static void Report(const std::string& title, const std::string& desc, const std::string& log);

    /// Saves a screenshot, and reads it a moment later.
    static void Capture();
    static void ReadCapture();
    /// Sends the screenshot that was read, once, under the title of the current report.
    static void Upload();

    /// The place of a failure, from its stack text; the time of day when that names none.
    [[nodiscard]] static std::string GenTitle(std::string_view log);

private:
    static void OnMessage(const std::string& condition, const std::string& stackTrace, engine::LogType type);
    static void Send(const std::string& desc, const std::string& log);
};

}  // namespace lumbra::Framework::BugReport
