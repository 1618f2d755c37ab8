/*
 * Plays a two-sample clip through a whole engine into SDL's disk driver, then searches the
 * recording for the samples that volume and panning should produce.
 */
#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

#include "base/files/files.h"
#include "engine/engine.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/media/audio.h"
#include "support/base/temp_folder.h"

namespace engine {
namespace {

// On the real clock, which a device needs. This one writes what it plays to a file.
TEST(Sound, ReachesTheDeviceWhichIsLetGoAfterwards) {
    const support::TempFolder folder;
    const std::string recording = folder.Path() + "/heard";
    // Both variables must be set before SDL starts its audio, which is when it reads them.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    const Engine engine({.builtinFolder = folder.Path(), .dataFolder = folder.Path()});

    const auto source = SceneObject::Create()->AddComponent<AudioSource>();
    source->clip = std::make_shared<AudioClip>("beep", 2, 1, 44100);
    source->clip->EditValues()[0] = 1;
    source->clip->EditValues()[1] = -0.5f;
    source->volume = 0.5f;
    source->stereoPan = 0.5f;
    source->Play();
    // Runs on after the source has ended, until the audio subsystem is shut down too. The time
    // limit turns a hang into a failure.
    while (source->IsPlaying() || SDL_WasInit(SDL_INIT_AUDIO) != 0) {
        ASSERT_LT(Time::Real(), 60);
        Loop::WaitForWork(Loop::kTick);
        Loop::RunFrame();
    }

    // Left and right alternate. Volume halves the samples to 0.5 and -0.25, and panning halfway to
    // the right halves the left side again.
    const float heard[] = {0.25f, 0.5f, -0.125f, -0.25f};
    EXPECT_NE(base::ReadFile(recording).find(reinterpret_cast<const char*>(heard), 0, sizeof heard), std::string::npos);
}

}  // namespace
}  // namespace engine
