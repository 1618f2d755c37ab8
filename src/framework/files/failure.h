#pragma once

#include "engine/loop/console.h"
#include "framework/error.h"

namespace lumbra {

/// Writes the text and then its cause to the console, and makes the text the error to return.
inline Error ReportFailure(engine::LogType type, std::string text, const std::exception& cause) {
    engine::Console::Write(type, text);
    engine::Console::Exception(cause);
    return text;
}

}  // namespace lumbra
