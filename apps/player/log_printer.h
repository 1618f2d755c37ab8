#pragma once

#include <string>

namespace player {

/// Prints the daily logs of a data folder, oldest first, one line for each entry: its time (UTC), its level, and its
/// message or else its event and values, with every character as itself. Throws IoError.
void PrintLog(const std::string& dataFolder);

}  // namespace player
