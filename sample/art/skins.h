#pragma once

#include <string>

namespace sample::art {

/// Saves the panels, buttons and other parts of the screens. The sprites that slice them are authored beside the
/// other resources, and name their borders.
void SaveSkins(const std::string& folder);

}  // namespace sample::art
