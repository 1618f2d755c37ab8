/*
 * Checks renderers, 2D bodies and audio sources by advancing the engine's clock and reading their
 * state back. The expected numbers follow from the small shapes, times and samples set up in each
 * test.
 */
#include "base/exception.h"
#include "engine/media/audio.h"
#include "engine/media/renderer.h"
#include "engine/media/rigid_body.h"
#include "engine/scene/instantiate.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

using namespace std::string_view_literals;
using Media = support::EngineTest;

TEST_F(Media, ARendererCopiesItsMaterialOnFirstUseOnly) {
    const auto original = CreatePrimitive(PrimitiveKind::Capsule)->FindComponent<Renderer>();
    const auto copy = Instantiate(original);
    // Instantiating shares the material. A private copy is made once a renderer asks for its own.
    EXPECT_TRUE(copy->SharedMaterial() == original->SharedMaterial());

    copy->OwnMaterial()->color.r = 0.5f;
    // A second request must return the same private material, as a fresh copy would have red at 1
    // again.
    EXPECT_EQ(copy->OwnMaterial()->color.r, 0.5f);
    EXPECT_EQ(original->SharedMaterial()->color.r, 1);

    copy->GetTransform().SetEulerAngles({0, 0, 90});
    // Turned by 90 degrees, the capsule's height of 2 lies along x.
    EXPECT_NEAR(copy->WorldBounds().size.x, 2, 1e-5);
}

TEST_F(Media, ABodyMovesAtPhysicsStepsWhileTheSimulationIsOn) {
    const auto body = SceneObject::Create()->AddComponent<RigidBody2D>();
    const Transform& transform = body->GetTransform();
    // Just records the target. With the simulation off no step carries it out, and it must still
    // be pending when the simulation returns.
    body->MoveTo({3, 0});
    Physics::autoSimulation = false;
    Advance(0.11);
    EXPECT_EQ(transform.Position().x, 0);

    Physics::autoSimulation = true;
    body->velocity = {0, 1};
    Advance(1);
    EXPECT_EQ(transform.Position().x, 3);
    EXPECT_NEAR(transform.Position().y, 0.98, 1e-4);
}

TEST_F(Media, AWavFileIsDecodedAndPlayedToItsEnd) {
    // Two 16-bit stereo samples at 4 Hz.
    const auto wav =
        "RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\1\0\2\0\4\0\0\0\x10\0\0\0\4\0\x10\0data\x08\0\0\0\0\x40\0\xc0\0\0\0\x20"sv;
    // The first 20 bytes end right after the length of the format chunk, before its contents.
    EXPECT_THROW(static_cast<void>(AudioClip::FromWav(wav.substr(0, 20))), base::FormatError);
    const auto source = SceneObject::Create()->AddComponent<AudioSource>();
    source->clip = AudioClip::FromWav(wav);
    ASSERT_EQ(source->clip->Samples(), 2);
    // Left and right alternate, so index 1 is the first right value: 0xC000 is -16384, and -16384
    // / 32768 = -0.5.
    EXPECT_NEAR(source->clip->Values()[1], -0.5, 1e-4);

    source->loop = true;
    source->Play();
    // Two samples at 4 Hz last 0.5 seconds, so a looping source is 0.1 into its second pass.
    Advance(0.6);
    EXPECT_NEAR(source->Seconds(), 0.1, 0.02);
    source->loop = false;
    Advance(0.5);
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
}  // namespace engine
