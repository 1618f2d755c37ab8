/*
 * Switches a screen between shown and hidden without destroying it, by turning sets of its
 * components on and off. Initialize collects the scripts, canvases and raycasters and, under
 * _controllBehaviour, the behaviours and renderers. Hide records the states and switches all off,
 * Resume puts them back, and both tell the scripts before and after. Lock lays a temporary input
 * block over this, which Hide lifts first. ForceClose runs Hide, then CleanUp, which closes the
 * screen's domain, and then destroys the object.
 */
#include "ui/screens/ui_base.h"

#include <algorithm>

#include "base/reflection/type_builder.h"
#include "base/scope_guard.h"
#include "engine/media/camera.h"
#include "engine/media/renderer.h"
#include "engine/ui/canvas.h"
#include "framework/guards.h"
#include "ui/screens/ui_manager.h"

namespace lumbra::Framework::UI {

using engine::Inactive;
using engine::ui::Canvas;

void UIBase::Reflect(base::TypeBuilder<UIBase>& type) {
    type.Base<Component>()
        .Field<&UIBase::parentBundle>("parentBundle")
        .Field<&UIBase::parentAsset>("parentAsset")
        .Field<&UIBase::domain>("domain")
        .Field<&UIBase::dontDestroy>("dontDestroy")
        .Field<&UIBase::interruptible>("interruptible")
        .Field<&UIBase::saveAndRestore>("saveAndRestore")
        .Field<&UIBase::_controllBehaviour>("controllBehaviour", base::kSerialized)
        .Field<&UIBase::autoFadeOutTransition>("autoFadeOutTransition");
}

template <class... Args>
void UIBase::TellScripts(void (UIScript::*notification)(Args...), Args... args) const {
    for (const auto& script : _uiScripts) {
        if (script) (script.Get()->*notification)(args...);
    }
}

void UIBase::Initialize() {
    name = Name();
    _uiScripts = Owner().FindComponentsBelow<UIScript>(Inactive::Include);
    for (const auto& script : _uiScripts) script->ui = this;
    if (_controllBehaviour) CacheAllComponents();
    _hided = true;

    const auto canvases = Owner().FindComponentsBelow<Canvas>(Inactive::Include);
    _canvases.Assign(canvases);
    _raycasters.Assign(Owner().FindComponentsBelow<engine::ui::Raycaster>(Inactive::Include));
    _originSortingOrder.clear();
    // Entry i belongs to canvas i of _canvases, which SetSortingOrder relies on.
    for (const auto& canvas : canvases) _originSortingOrder.push_back(canvas->SortingOrder());
    _initialized = true;
}

void UIBase::CacheAllComponents() {
    auto behaviours = Owner().FindComponentsBelow<Component>(Inactive::Include);
    // Renderers have a set of their own. Canvases and raycasters stay in this one as well as in
    // theirs, so the order in which Hide and Resume treat the sets matters.
    std::erase_if(behaviours, [](const Handle<Component>& component) {
        return component.As<engine::Transform>() || component.As<engine::Renderer>();
    });
    _behaviours.Assign(behaviours);
    const auto renderers = Owner().FindComponentsBelow<engine::Renderer>(Inactive::Include);
    if (!renderers.empty()) _renderers.Assign(renderers);
}

void UIBase::SetControllBehaviour(bool control) {
    _controllBehaviour = control;
    if (control) {
        CacheAllComponents();
    } else {
        // Emptied sets turn the Save, Restore and SetAll calls in Hide and Resume into no-ops.
        _behaviours = _renderers = {};
    }
}

Handle<Canvas> UIBase::CanvasAt(size_t index) const {
    return Safe::Get(_canvases.components, static_cast<int>(index)).As<Canvas>();
}

void UIBase::SetCamera(const Handle<engine::Camera>& camera) {
    if (const auto first = CanvasAt(0)) first->SetWorldCamera(camera);
}

void UIBase::SetSortingOrder(int order) {
    _sortingOrder = order;
    for (size_t i = 0; i < _originSortingOrder.size(); ++i) {
        // Adds to the authored order, not the present one, so repeated calls do not pile up:
        // canvases authored at 0 and 5 get 100 and 105 for 100, then 200 and 205 for 200.
        if (const auto canvas = CanvasAt(i)) canvas->SetSortingOrder(order + _originSortingOrder[i]);
    }
}

int UIBase::minSortingOrder() const {
    const auto first = CanvasAt(0);
    return first ? first->SortingOrder() : 0;
}

int UIBase::maxSortingOrder() const {
    int highest = 0;
    for (size_t i = 0; i < _canvases.components.size(); ++i) {
        if (const auto canvas = CanvasAt(i)) highest = std::max(highest, canvas->SortingOrder());
    }
    return highest;
}

void UIBase::SetVisible(bool visible) {
    _visible = visible;
    if (!_initialized) return;
    _canvases.SetAll(visible);
    OnVisible(visible);
}

void UIBase::OnVisible(bool visible) { TellScripts(&UIScript::OnVisible, visible); }

void UIBase::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!_initialized) return;
    if (interactable) _beforeLock.reset();
    _raycasters.SetAll(interactable);
    OnInteractable(interactable);
}

void UIBase::Lock() {
    // A second Lock must keep the first record, since by then the raycasters are off and saving
    // them again would lose the states to return to.
    if (!_beforeLock) _beforeLock.emplace().Assign(_raycasters.components);
    SetInteractable(false);
}

void UIBase::SaveStatus() {
    if (!saveAndRestore) return;
    _canvases.Save();
    _raycasters.Save();
}

void UIBase::RestoreStatus() {
    if (!saveAndRestore) return;
    _canvases.Restore();
    _raycasters.Restore();
    if (const auto first = _canvases.First()) _visible = first->IsEnabled();
    OnVisible(_visible);
}

void UIBase::Resume() {
    _hided = false;
    _beforeLock.reset();
    TellScripts(&UIScript::OnPreResume);
    // Runs before OnResume, because the canvases and raycasters among the behaviours get their
    // final states there.
    _behaviours.Restore();
    _renderers.Restore();
    OnResume();
    TellScripts(&UIScript::OnPostResume);
}

void UIBase::OnResume() {
    if (saveAndRestore) return RestoreStatus();
    if (const auto canvas = _canvases.First()) canvas->SetEnabled(true);
    if (const auto raycaster = _raycasters.First()) raycaster->SetEnabled(true);
}

void UIBase::Hide() {
    // A script that is told of the hiding may ask the manager to close this very screen.
    if (_hided || _hiding) return;
    _hiding = true;
    const base::ScopeGuard done([this] { _hiding = false; });
    // Undoes the lock before anything is saved; otherwise the raycasters would be recorded as off,
    // and the screen would resume without input.
    if (auto unlocked = std::exchange(_beforeLock, std::nullopt)) unlocked->Restore();

    TellScripts(&UIScript::OnPreHide);
    OnHide();
    // Must come before SetVisible and SetInteractable, or the canvases and raycasters among the
    // behaviours would be recorded as off.
    _behaviours.Save();
    _renderers.Save();
    SetVisible(false);
    SetInteractable(false);
    _behaviours.SetAll(false);
    _renderers.SetAll(false);
    TellScripts(&UIScript::OnPostHide);
    _hided = true;
}

void UIBase::ForceClose() {
    Hide();
    CloseInternal();
}

void UIBase::CloseInternal() {
    // Set before CleanUp, since the closings it triggers run game code that may close this screen
    // again; IsLive is false from here on.
    if (std::exchange(_closed, true)) return;
    CleanUp();
    engine::Destroy(&Owner());
}

void UIBase::CleanUp() { UIManager::RemoveDomain(name); }

}  // namespace lumbra::Framework::UI
