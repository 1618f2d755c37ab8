#pragma once

#include "framework/log/zorv_debug.h"

// Lines of the downloader that go to the log as plain messages, from a pattern and its arguments. Any thread.

namespace lumbra::PatchDownloader {

void Log(std::string_view pattern, const auto&... args) {
    if (ZORVLog::IsEnabled(LogLevel::Debug)) ZORVDebug::Log(base::Format(pattern, args...));
}

void LogWarning(std::string_view pattern, const auto&... args) {
    ZORVDebug::LogWarning(base::Format(pattern, args...));
}

void LogError(ZORVDebug::Pattern pattern, const auto&... args) {
    ZORVDebug::LogError(base::Format(pattern.text, args...), pattern.where);
}

}  // namespace lumbra::PatchDownloader
