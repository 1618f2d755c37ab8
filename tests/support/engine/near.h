/*
 * Lets tests compare the engine's float tuples within a tolerance and see both values when they
 * differ.
 */
#pragma once

#include <ostream>

#include <gtest/gtest.h>

#include "engine/math/color.h"

namespace engine {

// GoogleTest finds this by argument-dependent lookup, so it belongs in the engine's namespace.
template <FloatTuple V>
void PrintTo(const V& value, std::ostream* out) {
    *out << value.ToString();
}

}  // namespace engine

namespace support {

/// `EXPECT_TRUE(Near(position, {1, 2, 3}))`, for vectors and colours.
template <engine::FloatTuple V>
testing::AssertionResult Near(V actual, V expected, float tolerance = 1e-3f) {
    if (engine::Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual.ToString() << " is not " << expected.ToString();
}

}  // namespace support
