/*
 * Runs one step of an effect by passing each command on to its units. `Play` either starts the
 * units at once or sets a start timer, and the start in turn sets a stop timer when the mode is
 * `Once`. The two timer ids are what `Pause` and `Stop` use to drop whatever is still to come.
 */
#include "ui/effects/particle_system_node.h"

#include "base/reflection/type_builder.h"
#include "framework/timing/invocation.h"

namespace lumbra {

void ParticleSystemNode::Reflect(base::TypeBuilder<ParticleSystemNode>& type) {
    using Node = ParticleSystemNode;
    type.Field<&Node::unscaled>("unscaled")
        .Field<&Node::delay>("delay")
        .Field<&Node::duration>("duration")
        .Field<&Node::psu>("psu")
        .Field<&Node::au>("au")
        .Field<&Node::atu>("atu")
        .Field<&Node::sau>("sau")
        .Field<&Node::iu>("iu")
        .Field<&Node::ru>("ru")
        .Field<&Node::tu>("tu")
        .Field<&Node::pscu>("pscu")
        .Field<&Node::tlu>("tlu");
}

// The list holds shared pointers, so a unit stays alive during a walk even if its field is reset
// meanwhile.
std::vector<std::shared_ptr<EffectUnit>> ParticleSystemNode::Units() const {
    std::vector<std::shared_ptr<EffectUnit>> units{psu, au, atu, sau, ru, tu, iu, pscu, tlu};
    std::erase(units, nullptr);
    return units;
}

void ParticleSystemNode::Prepare() {
    // A node without `pscu` counts as prepared, so past this guard `pscu` is present.
    if (isPreparing() || isPrepared()) return;
    // This has to come before `Prepare`, since a part may be ready at once and report from within
    // that call.
    pscu->onPrepared = Bind<&ParticleSystemNode::OnPrepared>(this);
    pscu->Prepare();
}

void ParticleSystemNode::OnPrepared(ParticleSystemComponentUnit& unit) {
    if (unit.isPrepared()) onPrepared(*this);
}

void ParticleSystemNode::Play(ParticleSystemMode mode) {
    // The mode is stored because the delayed call carries no arguments. With a delay of 0.5 and a
    // duration of 2, the units start at 0.5 and stop at 2.5 seconds.
    _particleSystemMode = mode;
    if (delay == 0) return PlayInternal();
    Invocation::Cancel(_invokeID);
    _invokeID = Invocation::Invoke(Bind<&ParticleSystemNode::PlayInternal>(this), delay, unscaled);
}

void ParticleSystemNode::PlayInternal() {
    // Zero tells `Pause` that no start is pending any more.
    _invokeID = 0;
    if (_particleSystemMode == ParticleSystemMode::Once) {
        _stopInvokeID = Invocation::Invoke(Bind<&ParticleSystemNode::Stop>(this), duration, unscaled);
    }
    if (psu) psu->Play();
    if (au) au->Play();
    if (atu) atu->Play();
    if (sau) sau->Play();
    if (ru) ru->Play();
    if (tu) tu->Play();
    if (iu) iu->Play();
    // The units are called one by one rather than through `Units` because this one needs the mode.
    if (pscu) pscu->Play(_particleSystemMode);
    if (tlu) tlu->Play();
}

void ParticleSystemNode::Pause() {
    if (_invokeID != 0) return Invocation::Cancel(_invokeID);
    Invocation::Cancel(_stopInvokeID);
    for (const auto& unit : Units()) unit->Pause();
}

void ParticleSystemNode::Resume() {
    for (const auto& unit : Units()) unit->Resume();
}

void ParticleSystemNode::Seek(float offset) {
    if (offset < 0) return;
    for (const auto& unit : Units()) unit->Seek(offset);
}

void ParticleSystemNode::Stop() {
    Invocation::Cancel(_invokeID);
    Invocation::Cancel(_stopInvokeID);
    StopInternal();
}

void ParticleSystemNode::StopInternal() {
    for (const auto& unit : Units()) unit->Stop();
}

void ParticleSystemNode::SetFacing(int facing) {
    if (psu) psu->SetFacing(facing);
    if (pscu) pscu->Flip(facing);
}

void ParticleSystemNode::SetSortingOrder(int order) {
    if (psu) psu->SetSortingOrder(order);
    if (ru) ru->SetSortingOrder(order);
}

}  // namespace lumbra
