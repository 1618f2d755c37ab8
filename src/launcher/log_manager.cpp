#include "launcher/log_manager.h"

#include <utility>

#include "assets/text_tables/language_manager.h"
#include "base/scope_guard.h"
#include "engine/ui/display/screen.h"
#include "framework/log/d.h"
#include "framework/log/rd.h"
#include "framework/reports/collect.h"
#include "framework/timing/process.h"
#include "framework/util/device.h"
#include "launcher/game.h"

namespace lumbra::LogManager {
namespace {

constexpr std::string_view kSectionEnd = "\n\n\n";

/// Something and the separator below it.
void LogRuled(const auto& text) {
    RD::Log(text);
    RD::Log(RD::kSeparator);
}

void LogBusyState() {
    const base::ScopeGuard restore([logTime = std::exchange(RD::logTime, false)] { RD::logTime = logTime; });
    LogRuled(Process::GetString());
    LogRuled(Process::GetProcessStackTraces());
    LogRuled(Process::GetDoneStackTraces());
}

}  // namespace

void Log(const std::string& log) {
    D::LogError(log);
    RD::Log(log);
}

void RLogBaseInfo() {
    RD::logTime = false;
    LogRuled("【系统信息】");
    RD::Log(DeviceInfo::GetInfo());
    RD::Log(base::Concat(engine::ui::Screen::SafeArea(), kSectionEnd));
    LogRuled("【游戏信息】");
    RD::Log(base::Concat("游戏版本：and", Game::version()));
    RD::Log(base::Concat("语言：", LanguageManager::CurrentLanguageString(), kSectionEnd));
    LogRuled("【日志】");
    RD::logTime = true;
}

void Report(const std::string& /*title*/, const std::string& /*desc*/) {
    using Framework::Data::Collect;
    if (Process::isWorking()) LogBusyState();
    Collect::Do(Collect::uid, Collect::EventType::Common, RD::GetLog());
}

}  // namespace lumbra::LogManager
