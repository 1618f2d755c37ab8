/*
 * Gives the media classes their names in the reflection table, and ties the file endings of sounds
 * and videos to the functions that make assets of them. A sound is decoded as it is loaded, while
 * a video is passed on as raw bytes.
 */
#include "engine/media/media_types.h"

#include "base/reflection/type_builder.h"
#include "engine/assets/asset_kinds.h"
#include "engine/media/animation.h"
#include "engine/media/animator.h"
#include "engine/media/audio.h"
#include "engine/media/particles.h"
#include "engine/media/renderer.h"
#include "engine/media/rigid_body.h"
#include "engine/media/skeleton.h"
#include "engine/media/timeline.h"
#include "engine/media/video.h"

namespace engine {

void RegisterMediaTypes() {
    // The name is a text of its own, so renaming a class in the code leaves its registered name as
    // it was.
    base::Register<Mesh>("Engine.Mesh");
    base::Register<Renderer>("Engine.Renderer");
    base::Register<MeshRenderer>("Engine.MeshRenderer");
    base::Register<SpriteRenderer>("Engine.SpriteRenderer");
    base::Register<TrailRenderer>("Engine.TrailRenderer");
    base::Register<ParticleRenderer>("Engine.ParticleRenderer");
    base::Register<ParticleValue>("Engine.ParticleValue");
    base::Register<ParticleSystem>("Engine.ParticleSystem");
    base::Register<RigidBody>("Engine.RigidBody");
    base::Register<RigidBody2D>("Engine.RigidBody2D");

    base::Register<AnimationState>("Engine.AnimationState");
    base::Register<Animation>("Engine.Animation");
    base::Register<Skeleton>("Engine.Skeleton");
    base::Register<SkeletalAnimation>("Engine.SkeletalAnimation");
    base::Register<StateBehaviour>("Engine.StateBehaviour");
    base::Register<AnimatorTransition>("Engine.AnimatorTransition");
    base::Register<AnimatorState>("Engine.AnimatorState");
    base::Register<Animator>("Engine.Animator");
    base::Register<TimelineTrack>("Engine.TimelineTrack");
    base::Register<Timeline>("Engine.Timeline");
    base::Register<TimelineDirector>("Engine.TimelineDirector");

    base::Register<AudioClip>("Engine.AudioClip");
    base::Register<AudioListener>("Engine.AudioListener");
    base::Register<AudioSource>("Engine.AudioSource");
    // The loader returns the base handle, so that one table can hold assets of different types.
    // Bytes that are no WAV file make FromWav throw, and nothing here catches that.
    RegisterAssetKind({&base::TypeOf<AudioClip>(), {".wav"}, [](const DataFile& file) -> Handle<Object> {
                           return AudioClip::FromWav(file.text);
                       }});

    base::Register<VideoClip>("Engine.VideoClip");
    base::Register<VideoPlayer>("Engine.VideoPlayer");
    // The four endings share one loader, which does not look at the format. The clip receives its
    // own copy of the bytes and so does not depend on the life of the data file.
    RegisterAssetKind(
        {&base::TypeOf<VideoClip>(), {".mp4", ".mov", ".mkv", ".webm"}, [](const DataFile& file) -> Handle<Object> {
             return std::make_shared<VideoClip>(std::string(file.text));
         }});
}

}  // namespace engine
