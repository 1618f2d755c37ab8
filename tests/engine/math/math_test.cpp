/*
 * Checks rounding, rotations, matrices, curves, gradients and colour parsing against values worked
 * out by hand. Rotation and matrix results are compared with Near because they carry rounding
 * errors.
 */
#include <cmath>

#include "base/exception.h"
#include "engine/math/curve.h"
#include "engine/math/gradient.h"
#include "engine/math/matrix.h"
#include "support/engine/near.h"

namespace engine {
namespace {

using support::Near;

TEST(Scalars, RoundToEvenAndNeverOverflow) {
    // Halves go to the even neighbour, values beyond int stop at its limits, and NAN becomes 0.
    const std::pair<double, int> cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {1e30, INT_MAX}, {-INFINITY, INT_MIN},
                                            {NAN, 0}};
    for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundToInt(value), rounded) << value;
}

TEST(Rotations, ReadBackAsAnglesFromZeroTo360) {
    // Several triples can describe one rotation. With x at 90, y and z turn about the same axis,
    // so 50 - 20 = 30 is read as y and z is 0; at -90 they add up to 70.
    const std::pair<Vector3, Vector3> cases[] = {{{10, 20, 30}, {10, 20, 30}},  {{-10, -20, -30}, {350, 340, 330}},
                                                 {{0, 0, 360}, {0, 0, 0}},      {{0, 180, 0}, {0, 180, 0}},
                                                 {{120, 0, 0}, {60, 180, 180}}, {{90, 50, 20}, {90, 30, 0}},
                                                 {{-90, 50, 20}, {270, 70, 0}}};
    for (const auto& [set, read] : cases) EXPECT_TRUE(Near(Quaternion::FromEuler(set).EulerAngles(), read));

    EXPECT_TRUE(Near(Quaternion::FromEuler({90, 0, 90}) * Vector3{1, 0, 0}, {0, 0, 1})) << "about z first";
}

TEST(Rotations, BlendTheShorterWayAndNoFurtherThanTheGoal) {
    const auto from = Quaternion::FromEuler({0, 0, 350});
    const auto to = Quaternion::FromEuler({0, 0, 30});
    // From 350 to 30 is 40 degrees through zero, so halfway is 10. A factor of 7 is held at 1.
    EXPECT_TRUE(Near(Lerp(from, to, 0.5f).EulerAngles(), {0, 0, 10}));
    EXPECT_TRUE(Near(Lerp(from, to, 7).EulerAngles(), {0, 0, 30}));
}

TEST(Matrices, PlaceAndProject) {
    const auto placement = Matrix4::FromPlacement({1, 2, 3}, Quaternion::FromEuler({0, 0, 90}), {2, 1, 1});
    // The point is scaled to (2, 0, 0), turned to (0, 2, 0) and then moved.
    EXPECT_TRUE(Near(placement.MapPoint({1, 0, 0}), {1, 4, 3}));
    EXPECT_TRUE(Near(placement.Inverse().MapPoint({1, 4, 3}), {1, 0, 0}));
    EXPECT_TRUE(Near(placement.MapBounds({{}, {1, 3, 1}}).size, {3, 2, 1}));
    // At depth 10 the view reaches 10 up and 20 sideways, so this is its lower right corner on the
    // far plane.
    EXPECT_TRUE(Near(Matrix4::Perspective(90, 2, 1, 10).Project({20, -10, 10}), {1, -1, 1}));
}

TEST(Curves, KeepTheirKeysInOrder) {
    Curve curve({{2, 10}, {0, 0}, {1, 4}});
    // The curve is smooth with flat ends: 4 * (3 * 0.25^2 - 2 * 0.25^3) = 0.625, where a straight
    // line would give 1.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.625f);
    EXPECT_FLOAT_EQ(curve.Evaluate(9), 10);

    // MoveKey returns the key's new index. Time 3 puts it behind the others; a move onto a taken
    // time drops the key and returns -1.
    EXPECT_EQ(curve.MoveKey(0, {3, 7}), 2);
    EXPECT_EQ(curve.MoveKey(2, {2, 8}), -1) << "onto another key's time";
    EXPECT_EQ(curve.Keys(), (std::vector<CurveKey>{{1, 4}, {2, 10}}));
    EXPECT_THROW(curve.MoveKey(2, {}), base::OutOfRangeError);
}

TEST(Colors, BlendInAGradientAndParse) {
    const Gradient gradient{{{Color::Red(), 0.5f}, {Color::Blue(), 1}}, {{0, 0}, {1, 1}}};
    // Before the first colour key its colour holds, while alpha blends over its own keys.
    EXPECT_EQ(gradient.Evaluate(0.25f), Color::Red().WithAlpha(0.25f));
    EXPECT_EQ(gradient.Evaluate(0.75f), (Color{0.5f, 0, 0.5f, 0.75f}));

    EXPECT_EQ(Color::Parse("#FF800040"), Color::FromBytes(255, 128, 0, 64));
    EXPECT_EQ(Color::Parse("#0f0"), Color::Green());
    // "#-1-1-1" has the right length, but signs are not hex digits.
    for (const char* bad : {"", "#", "#12345", "#-1-1-1", "#ggg", "ff0000"}) EXPECT_FALSE(Color::Parse(bad)) << bad;
}

}  // namespace
}  // namespace engine
