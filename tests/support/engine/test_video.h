#pragma once

#include <string>

#include "engine/math/vector.h"

namespace support {

/// The path of a video of 68 by 34 pixels with a tone. It is red, green and blue for 0.3 s each.
[[nodiscard]] std::string TestVideoPath();

/// Lets time pass, tick by tick, on a machine that decodes in no time.
void Watch(double seconds);

/// "red", "green", "blue" or "black" for what the screen shows at that point, give or take a codec's errors.
[[nodiscard]] std::string ColourAt(engine::Vector2 screenPoint = {640, 360});

}  // namespace support
