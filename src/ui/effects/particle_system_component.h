#pragma once

#include "engine/scene/component.h"
#include "framework/vocabulary.h"

namespace lumbra {

enum class ParticleSystemMode { Once = 0, Loop = 1 };
ENUM_NAMES(ParticleSystemMode, Once, Loop)

/// The base of the parts of an effect that have logic of their own, and may need time to get ready.
class ParticleSystemComponent : public engine::Component {
public:
    /// In seconds, for derived parts to use.
    float delay = 0;
    float duration = 0;

    bool isPreparing = false;
    bool isPrepared = false;
    Callback<void(ParticleSystemComponent&)> onPrepared;

    /// The base is ready at once.
    virtual void Prepare() {
        isPrepared = true;
        onPrepared(*this);
    }
    /// Gives the length of the play.
    virtual float Play(ParticleSystemMode /*mode*/) { return 0; }
    virtual void Pause() {}
    virtual void Resume() {}
    virtual void Seek(float /*offset*/) {}
    virtual void Stop() {}
    virtual void Flip(int /*dir*/) {}

    static void Reflect(base::TypeBuilder<ParticleSystemComponent>& type);
};

}  // namespace lumbra
