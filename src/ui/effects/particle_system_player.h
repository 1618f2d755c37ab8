#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/effects/particle_system_node.h"

namespace lumbra {

/// Plays a visual effect that is made of timed nodes. Its timers are those of `Invocation`. Main thread only.
class ParticleSystemPlayer : public engine::Component {
public:
    /// Fired when the last node has got ready after `Prepare`.
    Callback<void(ParticleSystemPlayer&)> onPrepared;
    /// In seconds: when an effect that plays once is stopped.
    float duration = 0;
    std::vector<std::shared_ptr<ParticleSystemNode>> nodes;

    [[nodiscard]] bool isPreparing() const;
    [[nodiscard]] bool isPrepared() const;
    /// Does nothing, and fires nothing, when it is preparing or prepared.
    void Prepare();

    [[nodiscard]] bool isPlaying() const { return _isPlaying; }
    [[nodiscard]] bool isPaused() const { return _isPaused; }
    /// An effect that is playing stops, and starts again after a moment of real time.
    void Play(ParticleSystemMode mode);
    /// Drops every pending start and stop for good: after `Resume`, the effect ends only with `Stop`.
    void Pause();
    void Resume();
    /// In seconds from the effect's start. It moves no timer.
    void Seek(float offset);
    void Stop();

    /// Whether the timers that are set from now on run on real time.
    void SetUnscaled(bool unscaled);
    /// 1, or -1 for the mirror image.
    void SetFacing(int facing);
    [[nodiscard]] int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);

    // For editing tools.
    void Init() { nodes.clear(); }
    /// Removes the nodes that last no time.
    void Optimize();
    /// Lengthens `duration` to cover every node.
    void Commit();

    static void Reflect(base::TypeBuilder<ParticleSystemPlayer>& type);

protected:
    void OnDestroy() override { Stop(); }

private:
    /// Those that are present, held for the length of a walk.
    [[nodiscard]] std::vector<std::shared_ptr<ParticleSystemNode>> Nodes() const;
    void PlayInternal(ParticleSystemMode mode);
    void OnPrepared(ParticleSystemNode& node);

    bool _unscaled = false;
    bool _isPlaying = false;
    bool _isPaused = false;
    int _sortingOrder = 0;
    int _facing = 1;
    /// The replay, or the stop of an effect that plays once.
    uint32_t _invokeID = 0;
};

}  // namespace lumbra
