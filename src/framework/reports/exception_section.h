/*
 * Picks out the console messages that deserve an automatic report, exceptions outside the editor,
 * and writes such an exception into the diary between two separator lines.
 */
#pragma once

#include "engine/application.h"
#include "engine/loop/console.h"
#include "framework/log/rd.h"

// What the two automatic reports share.
namespace lumbra::Framework {

[[nodiscard]] inline bool IsWorthReporting(engine::LogType type) {
    return type == engine::LogType::Exception && !engine::Application::IsEditor();
}

inline void WriteExceptionSection(const std::string& condition, const std::string& stackTrace) {
    RD::LogFormat("\n【异常】\n{0}\n{1}\n{2}\n{3}", RD::kSeparator, condition, stackTrace, RD::kSeparator);
}

}  // namespace lumbra::Framework
