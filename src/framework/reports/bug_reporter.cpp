/*
 * Posts a report as text and uploads its screenshot in a separate request. Report and the console
 * handler both set the shared title and call Send, which posts the text and uploads any screenshot
 * already read. For a caught exception the picture follows the text: Capture has the loop save it,
 * one timer reads the file into memory, and another uploads it. Title, addresses and picture bytes
 * share one state, so nothing is sent until Initialize has filled in the addresses.
 */
#include "framework/reports/bug_reporter.h"

#include <optional>
#include <span>

#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/text/pattern.h"
#include "base/text/strings.h"
#include "base/time/date_time.h"
#include "engine/loop/loop.h"
#include "engine/ui/display/screen.h"
#include "framework/net/body_ceiling.h"
#include "framework/net/http_request.h"
#include "framework/reports/exception_section.h"
#include "framework/timing/invocation.h"

namespace lumbra::Framework::BugReport {
namespace {

constexpr std::string_view customScriptDirIdentifier[] = {"Assets/Scripts", "Assets/SharedScripts", "Engine."};
constexpr std::string_view stackTraceIdentifier[] = {"Exception", "zh_cn", "en_us", "ja_jp"};

constexpr float kReadDelay = 0.1F;
// Must stay longer than the read delay: OnMessage starts both timers in one go, and Upload needs
// the bytes that ReadCapture stores.
constexpr float kUploadDelay = 0.2F;

struct {
    std::string serverUrl;
    std::string uploadUrl;
    std::string tmpFilePath;
    std::string title;
    /// The screenshot that waits to be uploaded.
    std::string bytes;
    bool hasCatchedException = false;
} state;

/// The text from where the first of the identifiers that it has occurs.
std::optional<std::string_view> From(std::string_view text, std::span<const std::string_view> identifiers) {
    // The list order decides, not the position in the text: a later Assets/Scripts beats an
    // earlier Engine.
    for (const std::string_view identifier : identifiers) {
        if (const size_t start = text.find(identifier); start != text.npos) return text.substr(start);
    }
    return std::nullopt;
}

std::optional<base::Match> FindPlace(std::string_view log) {
    log = From(log, customScriptDirIdentifier).value_or(log);
    // A source place such as Player.cpp:12) is preferred; failing that, a function name in front
    // of a bracket is taken.
    if (auto location = base::Pattern(R"(\w+\.cpp:\d+\))").Find(log)) return location;
    const auto rest = From(log, stackTraceIdentifier);
    return rest ? base::Pattern(R"([\w+.]*\w\s*\()").Find(*rest) : std::nullopt;
}

/// The title's length in four bytes, lowest first, then the title and the picture.
std::string UploadBody(const std::string& title, const std::string& picture) {
    std::string body;
    // A title of 300 bytes gives 44, 1, 0, 0, since 300 = 1 * 256 + 44.
    for (int shift = 0; shift < 32; shift += 8) body += static_cast<char>(title.size() >> shift);
    return body + title + picture;
}

}  // namespace

base::Callback<void()> BugReporter::catchedException;
std::string BugReporter::ExtraInfo;

void BugReporter::Initialize(const std::string& serverUrl, const std::string& uploadUrl) {
    if (serverUrl.empty()) return;
    // Detached first, so that a second call leaves one handler and not two.
    Release();
    engine::Console::OnMessage() += &OnMessage;
    state.serverUrl = serverUrl;
    state.uploadUrl = uploadUrl;
    state.tmpFilePath = base::JoinPath(engine::Application::DataFolder(), "tmp.png");
}

void BugReporter::Release() { engine::Console::OnMessage() -= &OnMessage; }

void BugReporter::Report(const std::string& title, const std::string& desc, const std::string& log) {
    state.title = title;
    // The heading keeps this text from being empty, so Send goes ahead even when the caller's log
    // is empty.
    Send(desc, base::Format("【操作日志】\n{0}\n{1}", RD::kSeparator, log));
}

void BugReporter::Capture() {
    // Should the capture fail, an earlier run's screenshot must not be taken for it.
    if (state.tmpFilePath.empty() || !base::TryDeleteFile(state.tmpFilePath)) return;
    // Not from here: the exception may have come out of the middle of drawing.
    engine::Loop::Post([] { engine::ui::Screen::CaptureToFile(state.tmpFilePath); });
    Invocation::Invoke(&ReadCapture, kReadDelay);
}

void BugReporter::ReadCapture() {
    if (auto bytes = base::TryReadFile(state.tmpFilePath)) state.bytes = std::move(*bytes);
}

void BugReporter::Upload() {
    if (state.title.empty() || state.uploadUrl.empty() || state.bytes.empty()) return;
    simpleRequestCeiling
        .On(engine::net::WebRequest::Put(state.uploadUrl, UploadBody(state.title, std::exchange(state.bytes, {}))))
        .Send();
}

std::string BugReporter::GenTitle(std::string_view log) {
    const auto place = FindPlace(log);
    if (!place) return base::DateTime::Now().ToString("T");
    // Player.cpp:12) becomes Player.cpp第12行, and "App.Run (" becomes App.Run.
    const std::string title = base::Replace(base::Replace(base::Replace((*place)[0], ":", "第"), ")", "行"), "(", "");
    return std::string(base::Trim(title));
}

void BugReporter::OnMessage(const std::string& condition, const std::string& stackTrace, engine::LogType type) {
    // The type is tested first, so a mere warning does not use up the one report. The flag is set
    // before any work, so an exception logged while reporting does not start a second.
    if (!IsWorthReporting(type) || std::exchange(state.hasCatchedException, true)) return;
    Exec::Ex(catchedException);
    WriteExceptionSection(condition, stackTrace);
    state.title = "!【异常】 " + GenTitle(stackTrace);
    Send("", RD::GetLog().value_or(""));
    Capture();
    Invocation::Invoke(&Upload, kUploadDelay);
}

void BugReporter::Send(const std::string& desc, const std::string& log) {
    if (state.serverUrl.empty() || log.empty()) return;
    HttpRequest::Post(state.serverUrl, {"title", state.title, "desc", desc, "log", log});
    Upload();
}

}  // namespace lumbra::Framework::BugReport
