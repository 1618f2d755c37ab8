#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "base/event.h"

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Information = 3, Exception = 4 };

/// The engine's console. Any thread may write to it.
class Console {
public:
    /// Receives every message on the thread that wrote it, one at a time.
    using Sink = base::Callback<void(LogType type, std::string_view text)>;

    static void Log(std::string_view text) { Write(LogType::Information, text); }
    static void Warning(std::string_view text) { Write(LogType::Warning, text); }
    static void Error(std::string_view text) { Write(LogType::Error, text); }
    static void Exception(const std::exception& error);
    /// Reports a condition that does not hold, and goes on.
    static void Assert(bool condition, std::string_view text = "Assertion failed");
    static void Write(LogType type, std::string_view text, std::string_view stack = {});

    /// Without a sink, messages go to the standard error stream. While the engine runs, information waits there for the
    /// next display tick, the next message of another type, or `Flush`.
    static void SetSink(Sink sink);
    static void Flush();

    /// (condition, stack text, type), raised on the main thread: at once for its own messages, in the next frame for
    /// those of other threads. Exceptions and assertions carry a stack text.
    static base::Event<const std::string&, const std::string&, LogType>& OnMessage();

private:
    friend class Loop;
    static void DeliverPending();
};

/// Writes the exception being handled to the console.
void ReportCurrentException();

/// Runs one step of a frame. An error ends only that step and goes to the console.
template <class Step>
void Guarded(Step&& step) {
    try {
        step();
    } catch (...) {
        ReportCurrentException();
    }
}

}  // namespace engine
