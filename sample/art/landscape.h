#pragma once

#include "picture.h"

namespace sample::art {

/// The light and the lie of a land. Colours are 0xRRGGBB.
struct Scenery {
    uint32_t zenith;
    uint32_t sky;
    uint32_t horizon;
    /// The nearest ridge. Farther ones fade into the sky.
    uint32_t land;
    uint32_t light;
    /// The sun or moon, as shares of the picture's size.
    Point lightPlace;
    int stars;
    int lanterns;
    /// Shapes the ridges and places everything else.
    unsigned seed;
};

/// Mountains over a lake, with pines on its banks and lanterns above it.
[[nodiscard]] Picture DrawLandscape(const Scenery& scenery, int width, int height);

}  // namespace sample::art
