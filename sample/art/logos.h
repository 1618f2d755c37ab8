#pragma once

#include "picture.h"

namespace sample::art {

/// The maker's mark above its name.
[[nodiscard]] Picture DrawMakerLogo();
/// The game's title, with a lantern above it.
[[nodiscard]] Picture DrawTitleLogo();

}  // namespace sample::art
