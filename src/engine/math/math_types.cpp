/*
 * Registers the math types, each under a name and with a function that describes its members to a
 * `TypeBuilder`. It also defines the `ToString` methods that several math headers declare.
 */
#include "engine/math/math_types.h"

#include "base/reflection/type_builder.h"
#include "base/text/format.h"
#include "engine/math/bounds.h"
#include "engine/math/curve.h"
#include "engine/math/gradient.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"

namespace engine {
namespace {

using base::Format;
using base::Register;
using base::TypeBuilder;

// Serves types with two to four axes: `Vector2` gets x and y, `Vector3` also z, `Vector4` and
// `Quaternion` also w.
template <class V>
void ReflectAxes(TypeBuilder<V>& type) {
    type.template Field<&V::x>("x").template Field<&V::y>("y");
    // Decided at compile time for each `V`. A plain `if` would not compile for a type without a
    // `z`, since both branches would have to be valid.
    if constexpr (requires { &V::z; }) type.template Field<&V::z>("z");
    if constexpr (requires { &V::w; }) type.template Field<&V::w>("w");
}

}  // namespace

std::string Vector2::ToString() const { return Format("({0:F2}, {1:F2})", x, y); }
std::string Vector3::ToString() const { return Format("({0:F2}, {1:F2}, {2:F2})", x, y, z); }
std::string Vector4::ToString() const { return Format("({0:F2}, {1:F2}, {2:F2}, {3:F2})", x, y, z, w); }
// Five decimals keep small turns visible: one degree about an axis has a part of 0.00873, which
// two decimals would show as 0.01.
std::string Quaternion::ToString() const { return Format("({0:F5}, {1:F5}, {2:F5}, {3:F5})", x, y, z, w); }
std::string Color::ToString() const { return Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a); }
std::string Rect::ToString() const {
    return Format("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", x, y, width, height);
}

void RegisterMathTypes() {
    Register<Vector2>("Engine.Vector2", &ReflectAxes);
    Register<Vector3>("Engine.Vector3", &ReflectAxes);
    Register<Vector4>("Engine.Vector4", &ReflectAxes);
    Register<Quaternion>("Engine.Quaternion", &ReflectAxes);
    Register<Color>("Engine.Color", [](TypeBuilder<Color>& type) {
        type.Field<&Color::r>("r").Field<&Color::g>("g").Field<&Color::b>("b").Field<&Color::a>("a");
    });
    Register<Rect>("Engine.Rect", [](TypeBuilder<Rect>& type) {
        type.Field<&Rect::x>("x").Field<&Rect::y>("y").Field<&Rect::width>("width").Field<&Rect::height>("height");
    });
    // Only the stored centre and size are registered. The corners are computed from them: centre 1
    // and size 4 on an axis mean -1 to 3.
    Register<Bounds>("Engine.Bounds", [](TypeBuilder<Bounds>& type) {
        type.Field<&Bounds::center>("center").Field<&Bounds::size>("size");
    });
    Register<CurveKey>("Engine.CurveKey", [](TypeBuilder<CurveKey>& type) {
        type.Field<&CurveKey::time>("time")
            .Field<&CurveKey::value>("value")
            .Field<&CurveKey::inTangent>("inTangent")
            .Field<&CurveKey::outTangent>("outTangent");
    });
    // A property, not a field, so that new keys pass through `SetKeys`, which sorts them and drops
    // repeated times. Written directly, an unsorted list would break the search in `Evaluate`.
    Register<Curve>("Engine.Curve",
                    [](TypeBuilder<Curve>& type) { type.Property<&Curve::Keys, &Curve::SetKeys>("keys"); });
    Register<Gradient::ColorKey>("Engine.ColorKey", [](TypeBuilder<Gradient::ColorKey>& type) {
        type.Field<&Gradient::ColorKey::color>("color").Field<&Gradient::ColorKey::time>("time");
    });
    Register<Gradient::AlphaKey>("Engine.AlphaKey", [](TypeBuilder<Gradient::AlphaKey>& type) {
        type.Field<&Gradient::AlphaKey::alpha>("alpha").Field<&Gradient::AlphaKey::time>("time");
    });
    // The registered name differs from the C++ name here. The lists are plain fields that nothing
    // sorts, so whoever fills them must keep the keys in the order of their times.
    Register<Gradient>("Engine.ColorGradient", [](TypeBuilder<Gradient>& type) {
        type.Field<&Gradient::colorKeys>("colorKeys").Field<&Gradient::alphaKeys>("alphaKeys");
    });
}

}  // namespace engine
