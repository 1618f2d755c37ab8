#pragma once

#include "base/enum_names.h"

namespace lumbra::UtilityLibs {

// clang-format off
/// A set of a vector's components.
enum class Axis {
    None = 0, X = 1, Y = 2, Z = 4, XY = 3, XZ = 5, YZ = 6, XYZ = 7,
    W = 8, XW = 9, YW = 10, XYW = 11, ZW = 12, XZW = 13, YZW = 14, XYZW = 15,
};
ENUM_NAMES(Axis, None, X, Y, Z, XY, XZ, YZ, XYZ, W, XW, YW, XYW, ZW, XZW, YZW, XYZW)

/// A set of a colour's channels.
enum class Channels {
    None = 0, R = 1, G = 2, B = 4, RG = 3, RB = 5, GB = 6, RGB = 7,
    A = 8, RA = 9, GA = 10, RGA = 11, BA = 12, RBA = 13, GBA = 14, RGBA = 15,
};
ENUM_NAMES(Channels, None, R, G, B, RG, RB, GB, RGB, A, RA, GA, RGA, BA, RBA, GBA, RGBA)
// clang-format on

/// How a target is approached: by a share of what remains, or at a steady speed.
enum class InterpolationModes { Quadratic = 0, Linear = 1 };
ENUM_NAMES(InterpolationModes, Quadratic, Linear)

}  // namespace lumbra::UtilityLibs
