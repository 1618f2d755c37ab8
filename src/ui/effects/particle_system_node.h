#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/effects/units.h"

namespace lumbra {

/// One timed step of an effect: units that start, pause and stop together. Its player owns it. Main thread only.
class ParticleSystemNode : public base::Object {
public:
    /// Whether its timers run on real time.
    bool unscaled = false;
    Callback<void(ParticleSystemNode&)> onPrepared;
    /// In seconds: from the effect's start to its own, and from there to its end when it plays once.
    float delay = 0;
    float duration = 0;

    // Any of them may be absent.
    std::shared_ptr<ParticleSystemUnit> psu;
    std::shared_ptr<AnimationUnit> au;
    std::shared_ptr<AnimatorUnit> atu;
    std::shared_ptr<SkeletonAnimationUnit> sau;
    std::shared_ptr<ImageUnit> iu;
    std::shared_ptr<RendererUnit> ru;
    std::shared_ptr<TrailUnit> tu;
    std::shared_ptr<ParticleSystemComponentUnit> pscu;
    std::shared_ptr<TimelineUnit> tlu;

    [[nodiscard]] bool isPreparing() const { return pscu && pscu->isPreparing(); }
    [[nodiscard]] bool isPrepared() const { return !pscu || pscu->isPrepared(); }
    void Prepare();

    void Play(ParticleSystemMode mode);
    /// Drops a start or a stop that is pending. Resuming does not bring it back.
    void Pause();
    void Resume();
    /// In seconds from the node's own start; a negative offset does nothing.
    void Seek(float offset);
    void Stop();

    void SetFacing(int facing);
    void SetSortingOrder(int order);

    static void Reflect(base::TypeBuilder<ParticleSystemNode>& type);

private:
    /// Those that are present, in the order of their playing.
    [[nodiscard]] std::vector<std::shared_ptr<EffectUnit>> Units() const;
    void PlayInternal();
    void StopInternal();
    void OnPrepared(ParticleSystemComponentUnit& unit);

    uint32_t _invokeID = 0;
    uint32_t _stopInvokeID = 0;
    ParticleSystemMode _particleSystemMode = ParticleSystemMode::Once;
};

}  // namespace lumbra
