/*
 * Times when effect objects show and hide, and plays an effect on a mouse click for trying it out.
 * `Delay` and `Duration` schedule their methods by name and act by switching their object's active
 * state.
 */
#include "ui/effects/effect_helpers.h"

#include "base/reflection/type_builder.h"
#include "engine/loop/console.h"
#include "engine/ui/input/input.h"
#include "framework/guards.h"
#include "ui/effects/particle_system_player.h"

namespace lumbra {

void Delay::Reflect(base::TypeBuilder<Delay>& type) {
    type.Base<Component>().Field<&Delay::delayTime>("delayTime").Method<&Delay::Play>("Play", base::kPrivate);
}

void Delay::OnCreate() {
    // Leaving before `_isScheduled` is set keeps `OnStart` from hiding an object that nothing
    // would show again.
    if (!FindComponent<Duration>()) return engine::Console::Error(Format("节点 {0} 未挂载Duration脚本", Name()));
    float seconds = 0;
    // An ancestor's 0.5 and an own 0.3 give 0.8 seconds.
    for (const auto& delay : Owner().FindComponentsAbove<Delay>()) seconds += delay->delayTime;
    CallLater("Play", seconds);
    _isScheduled = true;
}

void Delay::OnStart() {
    if (_isScheduled) Owner().SetActive(false);
}

void Duration::Reflect(base::TypeBuilder<Duration>& type) {
    type.Base<Component>().Field<&Duration::duration>("duration").Method<&Duration::Stop>("Stop", base::kPrivate);
}

void Duration::OnEnable() {
    if (!invoked) CallLater("Stop", duration);
}

void Duration::OnDisable() {
    invoked = false;
    // Without this, a stop left over from a showing that was cut short could end the next one
    // early.
    CancelDelayedCalls("Stop");
}

void Duration::Stop() {
    invoked = true;
    Owner().SetActive(false);
}

void InspectParticle::Reflect(base::TypeBuilder<InspectParticle>& type) {
    type.Base<Component>().Field<&InspectParticle::psps>("psps");
}

void InspectParticle::OnUpdate() {
    using engine::ui::Input;
    if (Input::WentDown(engine::ui::Key::MouseLeft)) PlayFirst(1);
    if (Input::WentDown(engine::ui::Key::MouseRight)) PlayFirst(-1);
}

void InspectParticle::PlayFirst(int facing) const {
    if (const auto player = Safe::Get(psps, 0)) {
        player->SetFacing(facing);
        player->Play(ParticleSystemMode::Once);
    }
}

}  // namespace lumbra
