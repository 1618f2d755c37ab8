#include "framework/log/log_record.h"

#include <algorithm>
#include <array>
#include <span>

#include "base/crypto/random.h"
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
                     std::shared_ptr<const LogValue> sessionId)
    : _level(level),
      _threadId(ThreadNumber()),
      _where(where),
      _sessionId(std::move(sessionId)),
      _eventName(eventName),
      _properties(std::move(properties)) {
    if (_threadId == kMainThread) _frameCount = engine::Time::FrameCount();
}

void LogRecord::AppendTo(std::string& batch) {
    // Each value is made where it stays, and the id is the session's own.
    std::array<PropertyRef, std::size(kStandardKeys)> standard;
    size_t count = 0;
    const LogValue level = LogValue::Of(_level);
    const LogValue thread = LogValue::Of(_threadId);
    standard[count++] = {"log_level", &level};
    standard[count++] = {"session_id", _sessionId.get()};
    standard[count++] = {"thread_id", &thread};
    LogValue frame;
    if (_frameCount) {
        frame = LogValue::Of(*_frameCount);
        standard[count++] = {"frame_count", &frame};
    }
    LogValue file;
    LogValue method;
    LogValue line;
    if (_level >= LogLevel::Error) {
        file = LogValue::Of(OrUnknown(base::FileNameOf(_where.file_name())));
        method = LogValue::Of(OrUnknown(MethodName(_where.function_name())));
        line = LogValue::Of(_where.line());
        standard[count++] = {"file", &file};
        standard[count++] = {"method", &method};
        standard[count++] = {"line", &line};
    }
    AppendEntryJson(batch, base::NewUuid(), TimeTextOf(_time), _eventName, std::span(standard).first(count),
                    _properties);
}

bool IsStandardKey(std::string_view key) {
    return std::find(std::begin(kStandardKeys), std::end(kStandardKeys), key) != std::end(kStandardKeys);
}

std::string ConsoleLine(std::string_view eventName, const LogProperties& properties) {
    if (const LogValue* message = properties.Find("message")) {
        return message->kind == LogValue::Kind::Null ? std::string(eventName) : message->ToString();
    }
    // Made once in its length, and without copies of the values: most entries are logged so.
    const auto isComposite = [](const LogValue& value) {
        return value.kind == LogValue::Kind::List || value.kind == LogValue::Kind::Map;
    };
    size_t size = eventName.size() + 2;
    for (const auto& [key, value] : properties.Pairs()) size += key.size() + value.text.size() + 3;
    std::string line;
    line.reserve(size);
    line.append("[").append(eventName).append("]");
    std::string_view separator = " ";
    for (const auto& [key, value] : properties.Pairs()) {
        if (IsStandardKey(key)) continue;
        line.append(separator).append(key).append("=");
        if (isComposite(value)) {
            line.append(value.ToString());
        } else {
            line.append(value.text);
        }
        separator = ", ";
    }
    return line;
}

}  // namespace lumbra::ZORVLogger
