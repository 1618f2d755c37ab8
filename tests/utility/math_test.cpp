/*
 * Checks the arithmetic helpers on plain values: masked vector and colour operations, rounding,
 * enum conversion, layer masks, quaternions, rectangles and curves. No scene or frame is needed,
 * so the cases are direct calls compared with worked results. Much of it concerns edges, such as
 * components outside a mask, NaN, steps of zero and names that are unknown.
 */
#include <array>
#include <cmath>

#include "engine/scene/layers.h"
#include "support/engine/near.h"
#include "utility/math/enum_extensions.h"
#include "utility/math/masked_math.h"
#include "utility/math/number_extensions.h"
#include "utility/math/value_extensions.h"

namespace lumbra::UtilityLibs {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using support::Near;

TEST(MaskedMath, ApproachesOnlyTheMaskedComponents) {
    using V = Vector3Extensions;
    // The factor 5 is limited to 1, so x lands on 4. A gap as small as 0.0005 counts as closed and
    // y is left alone, while z is outside the mask.
    EXPECT_EQ(V::Lerp({0, 0.0005f, 0}, {4, 0, 4}, 5, Axis::XY), (Vector3{4, 0.0005f, 0}));
    EXPECT_EQ(V::Lerp({}, {4, 4, 4}, -1), Vector3{});
    // The step is a length measured over the masked components only: (3, 4) is 5 long, so a step
    // of 1 gives 0.6 and 0.8, and the 100 has no influence.
    EXPECT_TRUE(Near(V::LerpLinear({}, {3, 4, 100}, 1, Axis::XY), {0.6f, 0.8f, 0}));
    EXPECT_EQ(V::LerpLinear({}, {3, 4, 100}, 5, Axis::XY), (Vector3{3, 4, 0}));
    // Angles take the short way without being wrapped: 350 to 10 is +20, giving 370, and 10 to 350
    // is -20, giving -10.
    EXPECT_EQ(V::LerpAngles({350, 10, 0}, {10, 350, 180}, 1), (Vector3{370, -10, 180}));
    // From 0 the short way to 270 is -90, so a step of 10 gives -10. A step that covers the whole
    // way returns the target as written, 270 and not -90.
    EXPECT_EQ(V::LerpAnglesLinear({}, {270, 0, 0}, 10), (Vector3{-10, 0, 0}));
    EXPECT_EQ(V::LerpAnglesLinear({}, {270, 0, 0}, 90), (Vector3{270, 0, 0}));
}

TEST(MaskedMath, WidensWithZeros) {
    EXPECT_EQ(Vector4Extensions::Mult({1, 2, 3, 4}, Vector2{2, 2}), (Vector4{2, 4, 0, 0}));
    // Only x is divided, 4 / 2. The mask's Z has no place in a Vector2, and y keeps its 4.
    EXPECT_EQ(Vector2Extensions::Div({4, 4}, Vector4{2, 4, 0, 0}, Axis::XZ), (Vector2{2, 4}));
    EXPECT_EQ(Vector4Extensions::Average({1, 2, 3, 4}, Axis::XZ), 2);
    // Missing components count as zeros and still raise the divisor: (3 + 5 + 0 + 0) / 4 is 2. An
    // empty mask divides by nothing and gives NaN.
    EXPECT_EQ(Vector2Extensions::Average({3, 5}, Axis::XYZW), 2);
    EXPECT_TRUE(std::isnan(Vector3Extensions::Average({1, 2, 3}, Axis::None)));
    // A NaN result is stored as 0, and channels outside the mask keep their values.
    EXPECT_EQ(ColorExtensions::Pow({NAN, 2, 3, 4}, 2, Channels::RG), (Color{0, 4, 3, 4}));
}

TEST(MaskedMath, TurnsClockwiseAndClampsAlongTheDirection) {
    EXPECT_TRUE(Near(Vector2Extensions::Rotate({1, 0}, 450), {0, -1}));
    // Both components shrink by one factor to keep the direction: 4 exceeds 2, so x and y are
    // halved, and z passes through. Below, -8 against 1 makes the factor 1/8.
    EXPECT_EQ(Vector3Extensions::RectClamp({4, 1, 7}, 2, 2), (Vector3{2, 0.5f, 7}));
    EXPECT_EQ(Vector2Extensions::SquareClamp({2, -8}), (Vector2{0.25f, -1}));
}

TEST(MaskedMath, ColorsSurviveTheTripThroughHsv) {
    // The first six colours cover the six sectors of the hue circle. The last has a hue so close
    // to a full turn that it rounds to 1 in single precision.
    const Color colors[] = {{1, 0.2f, 0},    {0.7f, 0.9f, 0.1f}, {0, 1, 0.3f},       {0.1f, 0.4f, 0.8f, 0.5f},
                            {0.3f, 0, 0.9f}, {1, 0, 0.5f},       {0.5f, 0.5f, 0.5f}, {1, 0, 1e-8f}};
    for (const Color color : colors) EXPECT_TRUE(Near(ColorExtensions::ToRGB(ColorExtensions::ToHSV(color)), color));
    EXPECT_TRUE(Near(ColorExtensions::ToHSV({0, 0, 0.5f}), {2 / 3.0f, 1, 0.5f}));
    // A hue of exactly 1 comes out black with its alpha kept, so ToHSV has to stay below 1 for the
    // round trip above to work.
    EXPECT_EQ(ColorExtensions::ToRGB({1, 1, 1, 0.5f}), (Color{0, 0, 0, 0.5f}));
}

TEST(Numbers, RoundToAStepWithHalvesToEven) {
    // Halves go to the even multiple: 0.125 / 0.25 is 0.5 and becomes 0, while 0.375 / 0.25 is 1.5
    // and becomes 2 steps. NaN gives 0, and a negative step leaves the value alone.
    const std::tuple<float, double, float> reals[] = {
        {1.26f, 0.05, 1.25f}, {0.125f, 0.25, 0}, {0.375f, 0.25, 0.5f}, {NAN, 1, 0}, {1.4f, -1, 1.4f}};
    for (const auto& [value, step, rounded] : reals) EXPECT_EQ(FloatExtensions::Round(value, step), rounded) << value;
    const std::array<int, 3> ints[] = {{25, 10, 20}, {35, 10, 40},   {7, 0, 7},
                                       {93, 93, 93}, {225, 75, 225}, {INT_MAX, 1, INT_MAX}};
    for (const auto& [value, step, rounded] : ints) EXPECT_EQ(IntExtensions::Round(value, step), rounded) << value;
    EXPECT_EQ(DoubleExtensions::Round(16777217), 16777216) << "through single precision";

    // PowSign raises the magnitude and puts the sign back, so even a fractional power of a
    // negative number has a result.
    EXPECT_EQ(IntExtensions::PowSign(-3), -9);
    EXPECT_FLOAT_EQ(FloatExtensions::PowSign(-8, 1 / 3.0), -2);
    EXPECT_EQ(FloatExtensions::Sign(-0.0f), 1);
}

// The values are out of order on purpose of the index checks: by value the order is Left, Right,
// Top.
enum class Side { Right = 2, Left = 1, Top = 4 };
ENUM_NAMES(Side, Right, Left, Top)
enum class Hand : char { Left = 16, Right = 32 };
ENUM_NAMES(Hand, Left, Right)

TEST(Enums, ConvertByIndexNameAndValue) {
    using EnumExtensions::ConvertByIndex, EnumExtensions::ConvertByName, EnumExtensions::ConvertByValue;
    EXPECT_EQ(ConvertByIndex<Side>(Axis::X), Side::Right);
    // Indices past the end land on the last entry, and a value without a name lands on the first.
    EXPECT_EQ(ConvertByIndex<Side>(Axis::W), Side::Top);
    EXPECT_EQ(ConvertByIndex<Side>(Axis{-1}), Side::Left);
    EXPECT_EQ(ConvertByName<Hand>(Side::Right), Hand::Right);
    // Side{3} combines Left and Right, and each name is converted by itself: 16 + 32 is 48.
    EXPECT_EQ(ConvertByName<Hand>(Side{3}), Hand{48});
    EXPECT_THROW((void)ConvertByName<Hand>(Side::Top), base::ArgumentError);
    EXPECT_THROW((void)ConvertByName<Hand>(Side{0}), base::ArgumentError);
    EXPECT_EQ(ConvertByValue<Side>(Axis::W), Side{8});
    // Conversion by value keeps a number that has no name, as with 8 above, but refuses Hand,
    // whose underlying type is char.
    EXPECT_THROW((void)ConvertByValue<Hand>(Side::Left), base::InvalidCastError);
}

TEST(LayerMasks, PassOverUnknownNames) {
    using LayerMaskExtensions::AddToMask, LayerMaskExtensions::RemoveFromMask;
    // Layer numbers wrap at 32, so 33 sets bit 1, and 31 sets the sign bit.
    EXPECT_EQ(AddToMask(0, std::array{33, 31}), INT_MIN + 2);
    EXPECT_EQ(AddToMask(0, std::array{"UI", "Nonsense", ""}), 32);
    EXPECT_EQ(RemoveFromMask(-1, std::array{"Default", "Nonsense"}), -2);
    engine::Layers::SetName(31, "Last");
    EXPECT_EQ(LayerMaskExtensions::LayerNames(-2), (std::vector<std::string>{"UI", "Last"}));
}

TEST(SmallValues, QuaternionsRectanglesAndCurves) {
    const auto turn = engine::Quaternion::FromEuler({0, 0, 80});
    EXPECT_TRUE(Near(QuaternionExtensions::Pow(turn, 0.25f).EulerAngles(), {0, 0, 20}));
    EXPECT_EQ(QuaternionExtensions::Pow({}, 3), engine::Quaternion{});
    // Only capital letters select a component, so the lower-case x is ignored and just y and w are
    // rounded.
    EXPECT_EQ(QuaternionExtensions::Round({0.6f, 0.6f, 0.6f, 0.6f}, 1, "xYW"), (engine::Quaternion{0.6f, 1, 0.6f, 1}));

    EXPECT_EQ(RectExtensions::Intersect({0.5f, 0.5f, 2, 2}, {1.5f, 1, 2, 2}), (Rect{1, 1, 1.5f, 1.5f}));
    // Touching edges count as an intersection of zero width, while separate rectangles give an
    // empty Rect.
    EXPECT_EQ(RectExtensions::Intersect({0, 0, 1, 1}, {1, 0, 1, 1}), (Rect{1, 0, 0, 1}));
    EXPECT_EQ(RectExtensions::Intersect({0, 0, 1, 1}, {0, 3, 1, 1}), Rect{});
    EXPECT_TRUE(RectExtensions::Intersects({0, 0, 1, 1}, {1, 0, 1, 1}));

    engine::Curve curve({{-2, 0.1f}, {-1, 0.2f}, {0.5f, 7, 1, 2}, {1, 0.3f}, {2, 0.4f}, {3, 0.5f}});
    // Times and values are both limited to 0..1. When several keys land on the same time the first
    // one stays: -2 and -1 both become 0, and 0.1 is kept. Tangents are untouched.
    EXPECT_EQ(AnimationCurveExtensions::Clamp(curve, 0, 1, 0, 1).Keys(),
              (std::vector<engine::CurveKey>{{0, 0.1f}, {0.5f, 1, 1, 2}, {1, 0.3f}}));
}

}  // namespace
}  // namespace lumbra::UtilityLibs
