#pragma once

#include "engine/scene/component.h"
#include "engine/ui/bindable_event.h"

namespace lumbra {

/// Turns the steps of its life into events that scene data can subscribe to.
class BehaviourEventHandler : public engine::Component {
public:
    engine::ui::BindableEvent<> OnStartEvent;
    engine::ui::BindableEvent<> OnDestroyEvent;
    engine::ui::BindableEvent<> OnEnableEvent;
    engine::ui::BindableEvent<> OnDisableEvent;

    static void Reflect(base::TypeBuilder<BehaviourEventHandler>& type);

protected:
    void OnStart() override { OnStartEvent.Raise(); }
    void OnDestroy() override { OnDestroyEvent.Raise(); }
    void OnEnable() override { OnEnableEvent.Raise(); }
    void OnDisable() override { OnDisableEvent.Raise(); }
};

/// Leads from a call that is bound in scene data, such as a button's, to a callback that code assigns.
class InvokeToCodeEventHandler : public engine::Component {
public:
    base::Callback<void()> OnInvoke;

    void Invoke() { OnInvoke(); }

    static void Reflect(base::TypeBuilder<InvokeToCodeEventHandler>& type);
};

/// A switch that raises one event when it goes on and another when it goes off.
class ToggleEventHandler : public engine::Component {
public:
    bool IsOn = false;
    engine::ui::BindableEvent<> OnToggleOnEvent;
    engine::ui::BindableEvent<> OnToggleOffEvent;

    void OnToggle() {
        IsOn = !IsOn;
        (IsOn ? OnToggleOnEvent : OnToggleOffEvent).Raise();
    }

    static void Reflect(base::TypeBuilder<ToggleEventHandler>& type);
};

}  // namespace lumbra
