#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace player {

enum class Answer { Confirm, Close };

struct Options {
    engine::EngineOptions engine;
    std::string scene = "Splash";
    /// Absent when the dialogs are left to the user.
    std::optional<std::vector<Answer>> answers;
    std::optional<std::string> until;
    std::optional<std::string> screenshot;
    bool verbose = false;
    /// Only the data folder's log is to be printed.
    bool printLog = false;
};

/// Absent when only help was asked for, which it prints. Throws what is wrong, in one line.
[[nodiscard]] std::optional<Options> ReadOptions(int argc, char** argv);

}  // namespace player
