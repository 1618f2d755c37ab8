#include "framework/log/rd.h"

#include "base/text/unicode.h"
#include "base/time/date_time.h"
#include "framework/reports/bug_reporter.h"

namespace lumbra {
namespace {

constexpr size_t kInitialCapacity = 1'048'576;
constexpr char kScramble = 0x15;

std::string AppendTime(const std::string& text) {
    return base::Format("【{0:yyyy-MM-dd HH:mm:ss}】{1}", base::DateTime::UtcNow() + std::chrono::hours(8), text);
}

std::string Scramble(std::string text) {
    for (char& byte : text) byte ^= kScramble;
    return base::RepairUtf8(text);
}

}  // namespace

std::optional<std::string> RD::logs;

void RD::Clear() {
    if (logs) logs->clear();
}

void RD::Commit(const std::string& title, const std::string& desc) {
    if (logs && !logs->empty()) Framework::BugReport::BugReporter::Report(title, desc, *logs);
}

void RD::Append(std::string text) {
    if (!logs) logs.emplace().reserve(kInitialCapacity);
    if (logTime) text = AppendTime(text);
    if (safeMode) text = Scramble(std::move(text));
    logs->append(text).append("\n");
}

}  // namespace lumbra
