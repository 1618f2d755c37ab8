#include "engine/media/media_types.h"

#include "base/reflection/type_builder.h"
#include "engine/assets/asset_kinds.h"
#include "engine/media/audio.h"
#include "engine/media/renderer.h"
#include "engine/media/rigid_body.h"

namespace engine {

void RegisterMediaTypes() {
    base::Register<Mesh>("Engine.Mesh");
    base::Register<Renderer>("Engine.Renderer");
    base::Register<MeshRenderer>("Engine.MeshRenderer");
    base::Register<SpriteRenderer>("Engine.SpriteRenderer");
    base::Register<RigidBody>("Engine.RigidBody");
    base::Register<RigidBody2D>("Engine.RigidBody2D");

    base::Register<AudioClip>("Engine.AudioClip");
    base::Register<AudioListener>("Engine.AudioListener");
    base::Register<AudioSource>("Engine.AudioSource");
    RegisterAssetKind({&base::TypeOf<AudioClip>(), {".wav"}, [](const DataFile& file) -> Handle<Object> {
                           return AudioClip::FromWav(file.text);
                       }});
}

}  // namespace engine
