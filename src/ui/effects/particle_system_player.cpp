/*
 * Plays, pauses, seeks and stops a set of nodes as one effect. The nodes time their own starts and
 * ends, while the player keeps one timer, either for a replay or for the end of an effect that
 * plays once. Preparation runs the other way: nodes report back, and the player reports when all
 * are ready.
 */
#include "ui/effects/particle_system_player.h"

#include <algorithm>
#include <limits>

#include "base/reflection/type_builder.h"
#include "engine/math/scalar.h"
#include "framework/timing/invocation.h"

namespace lumbra {

void ParticleSystemPlayer::Reflect(base::TypeBuilder<ParticleSystemPlayer>& type) {
    type.Base<Component>()
        .Field<&ParticleSystemPlayer::_unscaled>("_unscaled", base::kSerialized)
        .Field<&ParticleSystemPlayer::duration>("duration")
        .Field<&ParticleSystemPlayer::nodes>("nodes");
}

std::vector<std::shared_ptr<ParticleSystemNode>> ParticleSystemPlayer::Nodes() const {
    auto present = nodes;
    std::erase(present, nullptr);
    return present;
}

bool ParticleSystemPlayer::isPreparing() const {
    return std::ranges::any_of(Nodes(), &ParticleSystemNode::isPreparing);
}

// With no nodes this is true, so `Prepare` then returns without an event.
bool ParticleSystemPlayer::isPrepared() const { return std::ranges::all_of(Nodes(), &ParticleSystemNode::isPrepared); }

void ParticleSystemPlayer::Prepare() {
    if (isPreparing() || isPrepared()) return;
    for (const auto& node : Nodes()) {
        node->onPrepared = Bind<&ParticleSystemPlayer::OnPrepared>(this);
        node->Prepare();
    }
}

void ParticleSystemPlayer::OnPrepared(ParticleSystemNode&) {
    if (isPrepared()) onPrepared(*this);
}

void ParticleSystemPlayer::Play(ParticleSystemMode mode) {
    constexpr float kReplayGap = 0.05f;
    if (_isPlaying) {
        Stop();
        _invokeID = Invocation::Invoke(Bind(this, [this, mode] { PlayInternal(mode); }), kReplayGap);
    } else {
        PlayInternal(mode);
    }
    // Set last because `Stop` clears it. It holds during the gap too, so another `Play` within it
    // goes through `Stop`, which cancels the replay that is waiting.
    _isPlaying = true;
}

void ParticleSystemPlayer::PlayInternal(ParticleSystemMode mode) {
    for (const auto& node : Nodes()) node->Play(mode);
    // The id is about to be reused for the stop timer, so a timer it still names must go first.
    Invocation::Cancel(_invokeID);
    if (mode == ParticleSystemMode::Once) {
        _invokeID = Invocation::Invoke(Bind<&ParticleSystemPlayer::Stop>(this), duration, _unscaled);
    }
}

void ParticleSystemPlayer::Pause() {
    if (!_isPlaying || _isPaused) return;
    Invocation::Cancel(_invokeID);
    _isPaused = true;
    for (const auto& node : Nodes()) node->Pause();
}

void ParticleSystemPlayer::Resume() {
    if (!_isPlaying || !_isPaused) return;
    _isPaused = false;
    for (const auto& node : Nodes()) node->Resume();
}

void ParticleSystemPlayer::Seek(float offset) {
    // Each node counts from its own start: at second 2, a node with a delay of 0.5 goes to 1.5.
    // One with a delay of 3 gets -1 and ignores it.
    for (const auto& node : Nodes()) node->Seek(offset - node->delay);
}

void ParticleSystemPlayer::Stop() {
    // This returns at once unless the effect is paused.
    Resume();
    for (const auto& node : Nodes()) node->Stop();
    Invocation::Cancel(_invokeID);
    _isPlaying = _isPaused = false;
}

void ParticleSystemPlayer::SetUnscaled(bool unscaled) {
    _unscaled = unscaled;
    for (const auto& node : Nodes()) node->unscaled = unscaled;
}

void ParticleSystemPlayer::SetFacing(int facing) {
    // Skipping an unchanged facing is essential, since mirroring changes the current values and a
    // repeat would turn them again. The first call with 1 therefore does nothing.
    if (std::exchange(_facing, facing) == facing) return;
    for (const auto& node : Nodes()) node->SetFacing(facing);
}

void ParticleSystemPlayer::SetSortingOrder(int order) {
    if (std::exchange(_sortingOrder, order) == order) return;
    for (const auto& node : Nodes()) node->SetSortingOrder(order);
}

void ParticleSystemPlayer::Optimize() {
    std::erase_if(nodes, [](const auto& node) {
        return !node || engine::Approximately(node->duration, std::numeric_limits<float>::denorm_min());
    });
}

void ParticleSystemPlayer::Commit() {
    // It never shortens: a `duration` of 2 becomes 2.5 for a node with delay 1.5 and duration 1,
    // but stays 2 for one that ends at 1.8.
    for (const auto& node : Nodes()) duration = std::max(duration, node->delay + node->duration);
}

}  // namespace lumbra
