#include "framework/log/zorv_log.h"

#include <mutex>

#include "base/crypto/random.h"
#include "base/exception.h"
#include "base/files/paths.h"
#include "engine/application.h"
#include "engine/loop/console.h"
#include "engine/loop/loop.h"
#include "engine/platform/device.h"
#include "framework/log/log_entry.h"
#include "framework/log/log_record.h"

namespace lumbra::ZORVLogger {
namespace {

/// What lasts from an initialisation to the next shut-down.
struct Session {
    explicit Session(const std::string& directory) : writer(directory) {}

    const std::shared_ptr<const std::string> id = std::make_shared<std::string>(base::NewUuid());
    /// The same, as every entry of the session shows it.
    const std::shared_ptr<const LogValue> idValue = std::make_shared<LogValue>(LogValue::Kind::Text, *id);
    ZORVLogWriter writer;
};

/// Never freed: other threads and static destructors may log while the process ends.
struct State {
    /// Serialises initialisation and shut-down. Recursive, since a listener of the console may log.
    std::recursive_mutex initLock;
    /// Guards the pointer alone, so that logging never waits for the disk.
    std::mutex sessionLock;
    std::shared_ptr<Session> session;
    bool hasReportedFailure = false;
    bool isProcessEnding = false;
};

std::atomic<bool> enableConsoleOutput = true;
std::atomic<bool> enableFileOutput = true;

State& GetState() {
    static auto& state = *new State;
    return state;
}

std::shared_ptr<Session> CurrentSession() {
    const std::scoped_lock lock(GetState().sessionLock);
    return GetState().session;
}

void SetSession(std::shared_ptr<Session> session) {
    const std::scoped_lock lock(GetState().sessionLock);
    GetState().session.swap(session);
}

engine::LogType ConsoleTypeOf(LogLevel level) {
    if (level >= LogLevel::Error) return engine::LogType::Error;
    return level == LogLevel::Warning ? engine::LogType::Warning : engine::LogType::Information;
}

void Emit(Session* session, LogLevel level, std::string_view eventName, LogProperties properties,
          ZORVLog::Location where = {}) {
    if (!ZORVLog::IsEnabled(level)) return;
    LogEntry::CheckDepth(properties);
    const bool mirrored = enableConsoleOutput;
    const std::string line = mirrored ? ConsoleLine(eventName, properties) : "";
    if (session && enableFileOutput) {
        session->writer.EnqueueLog(
            std::make_unique<LogRecord>(level, eventName, std::move(properties), where, session->idValue));
    }
    if (mirrored) engine::Console::Write(ConsoleTypeOf(level), line);
}

void ShutDownOnQuit() {
    if (!engine::Loop::IsMainThread()) return engine::Loop::Post(&ShutDownOnQuit);
    auto& quitting = engine::Application::OnQuitting();
    quitting -= &ZORVLog::Shutdown;
    quitting += &ZORVLog::Shutdown;
}

/// A session begun after the application quit has nobody else to end it.
void ShutDownOnExit() {
    static const struct Ending {
        ~Ending() {
            const std::scoped_lock lock(GetState().initLock);
            GetState().isProcessEnding = true;
            ZORVLog::Shutdown();
        }
    } ending;
}

/// Needs the initialisation lock.
std::shared_ptr<Session> Open(const std::string& directory, LogLevel minLogLevel) {
    ZORVLog::SetLogLevel(minLogLevel);
    const auto session = std::make_shared<Session>(directory);
    SetSession(session);
    Emit(session.get(), LogLevel::Info, "ZORVLog_Initialized",
         {{"session_id", session->id},
          {"log_path", directory},
          {"log_level", minLogLevel},
          {"engine_version", engine::Application::kEngineVersion},
          {"platform", engine::Device::Platform()}});
    ShutDownOnQuit();
    ShutDownOnExit();
    return session;
}

/// Null when there is no folder to write to; the next call tries again.
std::shared_ptr<Session> OpenLazily() {
    State& state = GetState();
    const std::scoped_lock lock(state.initLock);
    if (auto session = CurrentSession()) return session;
    if (state.isProcessEnding || engine::Application::DataFolder().empty()) return nullptr;
    try {
        return Open(ZORVLog::DefaultLogPath(), LogLevel::Debug);
    } catch (const base::IoError& error) {
        if (!std::exchange(state.hasReportedFailure, true)) {
            engine::Console::Error(base::Concat("[ZORVLog] Logging to the console only: ", error.what()));
        }
        return nullptr;
    }
}

void LogWith(LogLevel level, std::string_view eventName, LogProperties properties, LogFields additional,
             ZORVLog::Location where = {}) {
    properties.Merge(additional.Copy());
    ZORVLog::Log(level, eventName, properties, where);
}

}  // namespace

std::atomic<LogLevel> ZORVLog::_currentLogLevel = LogLevel::Debug;

void ZORVLog::Initialize(const std::string& logDirectory, LogLevel minLogLevel) {
    const std::scoped_lock lock(GetState().initLock);
    if (CurrentSession()) return engine::Console::Warning("[ZORVLog] Logger already initialized");
    Open(logDirectory.empty() ? DefaultLogPath() : logDirectory, minLogLevel);
}

void ZORVLog::Shutdown() {
    const std::scoped_lock lock(GetState().initLock);
    const auto session = CurrentSession();
    if (!session) return;
    Emit(session.get(), LogLevel::Info, "ZORVLog_Shutdown", {{"session_id", session->id}});
    session->writer.Dispose();
    SetSession(nullptr);
    if (!GetState().isProcessEnding && engine::Loop::IsMainThread()) engine::Application::OnQuitting() -= &Shutdown;
}

void ZORVLog::Flush() {
    if (const auto session = CurrentSession()) session->writer.Flush();
}

std::string ZORVLog::DefaultLogPath() { return base::JoinPath(engine::Application::DataFolder(), "log"); }

void ZORVLog::SetConsoleOutput(bool enable) { enableConsoleOutput = enable; }

void ZORVLog::SetFileOutput(bool enable) { enableFileOutput = enable; }

void ZORVLog::Log(LogLevel level, std::string_view eventName, LogFields properties, Location where) {
    if (!IsEnabled(level)) return;
    auto session = CurrentSession();
    if (!session) session = OpenLazily();
    Emit(session.get(), level, eventName, properties.Copy(), where);
}

void ZORVLog::Message(std::string_view message, LogLevel level, Location where) {
    Log(level, "Message", {{"message", message}}, where);
}

void ZORVLog::Performance(std::string_view eventName, float duration, LogFields additionalProperties) {
    if (!IsEnabled(LogLevel::Info)) return;
    LogWith(LogLevel::Info, base::Concat("Performance_", eventName),
            {{"duration_ms", duration}, {"timestamp", base::DateTime::UtcNow().Ticks()}}, additionalProperties);
}

void ZORVLog::NetworkRequest(std::string_view url, std::string_view method, int statusCode, float duration,
                             LogFields additionalProperties) {
    if (!IsEnabled(LogLevel::Info)) return;
    LogWith(LogLevel::Info, "NetworkRequest",
            {{"url", url}, {"method", method}, {"status_code", statusCode}, {"duration_ms", duration}},
            additionalProperties);
}

void ZORVLog::Exception(const std::exception& ex, LogFields additionalProperties, Location where) {
    if (!IsEnabled(LogLevel::Error)) return;
    LogWith(LogLevel::Error, "Exception",
            {{"exception_type", base::FullTypeNameOf(ex)},
             {"message", ex.what()},
             {"stack_trace", base::StackTextOf(ex)},
             {"source", base::SourceOf(ex)}},
            additionalProperties, where);
}

}  // namespace lumbra::ZORVLogger
