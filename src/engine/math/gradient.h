#pragma once

#include <vector>

#include "engine/math/color.h"

namespace engine {

/// Colours over a time from 0 to 1, blended between keys that stand in the order of their times.
struct Gradient {
    struct ColorKey {
        Color color;
        float time = 0;
    };

    struct AlphaKey {
        float alpha = 1;
        float time = 0;
    };

    std::vector<ColorKey> colorKeys = {{Color::White(), 0}, {Color::White(), 1}};
    std::vector<AlphaKey> alphaKeys = {{1, 0}, {1, 1}};

    /// White without colour keys, opaque without alpha keys.
    [[nodiscard]] Color Evaluate(float time) const;
};

}  // namespace engine
