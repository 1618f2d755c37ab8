#include "framework/log/log_record.h"

#include <algorithm>

#include "base/files/paths.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "framework/log/log_entry.h"

namespace lumbra::ZORVLogger {
namespace {

constexpr int kMainThread = 1;
constexpr std::string_view kStandardKeys[] = {"log_level", "session_id", "thread_id", "frame_count",
                                              "file",      "method",     "line"};

int ThreadNumber() {
    if (engine::Loop::IsMainThread()) return kMainThread;
    static std::atomic<int> last = kMainThread;
    thread_local const int number = ++last;
    return number;
}

/// "Open" for "void (anonymous namespace)::Door::Open(int) const". A lambda goes by the function around it.
std::string_view MethodName(std::string_view signature) {
    size_t end = signature.find('(');
    while (end != signature.npos && signature.substr(end).starts_with("(anonymous")) end = signature.find('(', end + 1);
    const std::string_view qualified = signature.substr(0, end);
    return qualified.substr(qualified.find_last_of(": *&") + 1);
}

std::string_view OrUnknown(std::string_view text) { return text.empty() ? "Unknown" : text; }

}  // namespace

LogRecord::LogRecord(LogLevel level, std::string_view eventName, LogProperties properties, ZORVLog::Location where,
                     std::shared_ptr<const std::string> sessionId)
    : _level(level),
      _threadId(ThreadNumber()),
      _where(where),
      _sessionId(std::move(sessionId)),
      _eventName(eventName),
      _properties(std::move(properties)) {
    if (_threadId == kMainThread) _frameCount = engine::Time::FrameCount();
}

void LogRecord::AppendTo(std::string& batch) {
    LogEntry entry(std::move(_eventName), _time);
    entry.properties.Reserve(std::size(kStandardKeys) + _properties.Pairs().size());
    entry.AddProperty("log_level", _level).AddProperty("session_id", *_sessionId).AddProperty("thread_id", _threadId);
    if (_frameCount) entry.AddProperty("frame_count", *_frameCount);
    if (_level >= LogLevel::Error) {
        entry.AddProperty("file", OrUnknown(base::FileNameOf(_where.file_name())))
            .AddProperty("method", OrUnknown(MethodName(_where.function_name())))
            .AddProperty("line", _where.line());
    }
    entry.AddProperties(std::move(_properties)).AppendJson(batch);
}

bool IsStandardKey(std::string_view key) {
    return std::find(std::begin(kStandardKeys), std::end(kStandardKeys), key) != std::end(kStandardKeys);
}

std::string ConsoleLine(std::string_view eventName, const LogProperties& properties) {
    if (const LogValue* message = properties.Find("message")) {
        return message->kind == LogValue::Kind::Null ? std::string(eventName) : message->ToString();
    }
    std::string line = base::Concat("[", eventName, "]");
    std::string_view separator = " ";
    for (const auto& [key, value] : properties.Pairs()) {
        if (IsStandardKey(key)) continue;
        line.append(separator).append(key).append("=").append(value.ToString());
        separator = ", ";
    }
    return line;
}

}  // namespace lumbra::ZORVLogger
