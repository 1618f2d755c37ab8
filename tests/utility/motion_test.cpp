/*
 * Checks the helpers that move, turn, scale and colour objects over time, through transforms,
 * physics bodies and renderers. The fixture runs one frame first, so the transform and colour
 * helpers see a frame time of 0.25 and their expected numbers follow from it. Body helpers use the
 * physics step of 0.02 instead, and their position and rotation requests show only after Advance.
 */
#include <cmath>

#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "support/engine/engine_test.h"
#include "support/engine/near.h"
#include "utility/motion/body_motion.h"
#include "utility/motion/renderer_color.h"
#include "utility/motion/transform_motion.h"

namespace lumbra::UtilityLibs {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;
using support::Near;

namespace Move = TransformExtensions;

/// Every test starts after one frame of a quarter of a second.
class MotionTest : public support::EngineTest {
protected:
    // The two objects exist before this body runs. The clock must move before the frame does, or
    // the frame would not last the quarter second that the results depend on.
    MotionTest() {
        engine::Time::AdvanceManualClock(0.25);
        engine::Loop::RunFrame();
    }

    Transform& parent = SceneObject::Create()->GetTransform();
    Transform& child = SceneObject::Create()->GetTransform();
};

TEST_F(MotionTest, StepsScaleByTheFrameTimeExceptThoseOfScale) {
    parent.SetLocalScale({2, 2, 2});
    child.SetParent(&parent, engine::Keep::Local);

    // World steps are 4 and 8 times 0.25. The local step of 1 along z is doubled by the parent's
    // scale.
    Move::Translate(child, {4, 8, 12}, Axis::XY);
    Move::TranslateLocal(child, 4, Axis::Z);
    EXPECT_TRUE(Near(child.Position(), {1, 2, 2}));
    // Scale steps ignore the frame time: world x goes from 2 to 3, while local y goes from 1 to 2
    // and so to 4 in the world.
    Move::Scale(child, 1, Axis::X);
    Move::ScaleLocal(child, 1, Axis::Y);
    Move::FlipScale(child, Axis::Z);
    EXPECT_TRUE(Near(child.WorldScale(), {3, 4, -2}));
    Move::Rotate(child, -40, Axis::Z);
    EXPECT_TRUE(Near(child.EulerAngles(), {0, 0, 350}));
}

TEST_F(MotionTest, ApproachesStopOnTheTargetAndTurnTheShortWay) {
    // Speed 4 moves 1 unit per call, and the fourth call stays on the target instead of passing
    // it.
    for (const float reached : {1, 2, 3, 3}) {
        Move::TranslateTowards(child, {3, 9, 0}, 4, InterpolationModes::Linear, Axis::X);
        EXPECT_EQ(child.Position(), (Vector3{reached, 0, 0}));
    }
    // A mode without a name does nothing. The next call covers 2 * 0.25, or half, of the gap: x
    // goes from 3 to 5, and y and z from 0 to 3.5.
    Move::TranslateTowards(child, 7, 4, InterpolationModes{2});
    Move::TranslateTowards(child, 7, 2);
    EXPECT_EQ(child.Position(), (Vector3{5, 3.5f, 3.5f}));

    Move::SetEulerAngles(child, 350, Axis::Z);
    // The short way is 20 degrees and the factor 3 * 0.25, so 15 are added to 350.
    Move::RotateTowards(child, 10, 3, Axis::Z);
    EXPECT_TRUE(Near(child.EulerAngles(), {0, 0, 5}));

    Move::LookAt2D(parent, {0, 5, 0}, 10);
    EXPECT_TRUE(Near(parent.EulerAngles(), {0, 0, 100}));
}

TEST_F(MotionTest, AnObjectCanGrowFromNothing) {
    parent.SetLocalScale({2, 0, 1});
    child.SetParent(&parent, engine::Keep::Local);
    child.SetLocalScale({0, 5, 0});
    // World scale 4 under a parent scale of 2 needs a local 2, even starting from 0. Along y the
    // parent's scale is 0, no local value can reach 4, and the 5 is kept.
    Move::SetScale(child, 4, Axis::XY);
    EXPECT_EQ(child.LocalScale(), (Vector3{2, 5, 0}));
}

TEST_F(MotionTest, OscillationsHaveTheirCentreAndTheirObjectsPhase) {
    // With no frequency and no amplitude only the default centre of 1 is left.
    Move::OscillateLocalEulerAngles(child, 0, 0);
    EXPECT_TRUE(Near(child.LocalEulerAngles(), {1, 1, 1}));

    // Instance numbers feed the phase, so they are driven up to 1000 before the body is added.
    // That gives the 1 in the sine below, next to 2 * 0.25.
    while (SceneObject::Create()->InstanceNumber() < 1000) {
    }
    const auto body = child.Owner().AddComponent<engine::RigidBody2D>();
    Rigidbody2DExtension::OscillateVelocity(*body, 2, 3, 10, Axis::Y);
    EXPECT_TRUE(Near(body->velocity, {0, 10 + 3 * std::sin(0.5f + 1)}));
    Rigidbody2DExtension::OscillatePosition(*body, 2, 3);
    Advance(0.02);
    EXPECT_TRUE(Near(child.Position(), {3 * std::sin(0.5f), 3 * std::sin(0.5f), 0}));
}

TEST_F(MotionTest, BodiesMoveAtTheNextPhysicsStep) {
    const auto body = parent.Owner().AddComponent<engine::RigidBody>();
    // Velocity changes at once, by -50 * 0.02 and 10 * 0.02, but a new position waits for the
    // physics step.
    RigidbodyExtensions::Accelerate(*body, -50, Axis::Y);
    RigidbodyExtensions::AccelerateTowards(*body, {9, 9, 9}, 10, InterpolationModes::Linear, Axis::X);
    EXPECT_TRUE(Near(body->velocity, {0.2f, -1, 0}));
    RigidbodyExtensions::SetPosition(*body, 3, Axis::X);
    EXPECT_EQ(parent.Position(), Vector3{});

    const auto flat = child.Owner().AddComponent<engine::RigidBody2D>();
    child.SetPosition({0, 0, 4});
    child.SetEulerAngles({0, 0, 350});
    Rigidbody2DExtension::RotateTowards(*flat, 10, 100, InterpolationModes::Linear);
    // The step is 50 * 0.02, or 1, along a way that includes z: (3, -4) is 5 long, so x moves by
    // 0.6. The body itself keeps its depth of 4.
    Rigidbody2DExtension::TranslateTowards(*flat, {3, 0}, 50, InterpolationModes::Linear, Axis::XZ);

    Advance(0.02);
    EXPECT_EQ(parent.Position(), (Vector3{3, 0, 0}));
    EXPECT_TRUE(Near(child.EulerAngles(), {0, 0, 352}));
    EXPECT_TRUE(Near(child.Position(), {0.6f, 0, 4}));
}

TEST_F(MotionTest, AColourIsReadAndWrittenInOnePlace) {
    const auto material = std::make_shared<engine::Material>();
    engine::Renderer& renderer = *child.Owner().AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(material);

    // Two rounds in one frame: alpha loses 0.75 each time and is not limited at 0, red is halved
    // twice, and green stays at its centre of 0.5. The flag sends the writes to the shared
    // material.
    for (int i = 0; i < 2; ++i) {
        RendererExtensions::Fade(renderer, -3, true, Channels::A);
        RendererExtensions::FadeTowards(renderer, 0, 2, true, Channels::R);
        RendererExtensions::OscillateColor(renderer, 0, 1, true, Channels::G);
    }
    EXPECT_EQ(material->color, (Color{0.25f, 0.5f, 1, -0.5f}));

    // Without the flag the colour belongs to this renderer alone: GetColor reports it, and the
    // material keeps its 1.
    RendererExtensions::OscillateColor(renderer, 0, 1, 0.75f, Channels::B);
    EXPECT_EQ(RendererExtensions::GetColor(renderer).b, 0.75f);
    EXPECT_EQ(material->color.b, 1);

    engine::SpriteRenderer& sprite = *parent.Owner().AddComponent<engine::SpriteRenderer>();
    RendererExtensions::SetColor(sprite, 0.5f, true, Channels::R);
    // Lower-case letters select nothing here, so only alpha changes.
    SpriteRendererExtensions::SetColor(sprite, 0, "gbA");
    EXPECT_EQ(sprite.color, (Color{0.5f, 1, 1, 0}));
}

}  // namespace
}  // namespace lumbra::UtilityLibs
