#pragma once

#include <string>
#include <string_view>

#include "base/text/format.h"

/// The launcher's use of the console log `D` and the report diary `RD`. Main thread only.
namespace lumbra::LogManager {

/// Both write an error to the console log and a line to the diary.
void Log(const std::string& log);
void LogFormat(std::string_view format, const auto&... args) { Log(base::Format(format, args...)); }

/// Writes the diary's header: the device, the app's version and the language.
void RLogBaseInfo();

/// Sends the diary to the event collector, with what keeps the app busy if anything does. Neither argument is sent.
void Report(const std::string& title, const std::string& desc);

}  // namespace lumbra::LogManager
