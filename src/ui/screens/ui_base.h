#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "framework/vocabulary.h"
#include "ui/screens/switches.h"

namespace engine {
class Camera;
}

namespace engine::ui {
class Canvas;
}

namespace lumbra::Framework::UI {

class UIBase;

/// The base of a screen's own scripts that want to hear of its hiding and resuming.
class UIScript : public engine::Component {
public:
    /// The screen that it lies under.
    Handle<UIBase> ui;

    virtual void OnPreResume() {}
    virtual void OnPostResume() {}
    virtual void OnPreHide() {}
    virtual void OnPostHide() {}
    virtual void OnVisible(bool /*visible*/) {}
};

/// The root of a screen, which can be hidden and resumed without being destroyed. Resuming brings back the enabled
/// states that the hiding found. What lies below is searched once, at the creation; a new screen counts as hidden.
/// Main thread only.
class UIBase : public engine::Component {
public:
    static constexpr size_t Capacity = 32;

    /// The asset's name, by which the manager finds the screen. It is not the name of the object.
    std::string name;
    /// The screen to return to when there is no parent.
    std::string parentBundle;
    std::string parentAsset;
    /// The name of the screen that this one is closed with.
    std::string domain;
    /// The manager hides it where it would destroy another.
    bool dontDestroy = false;
    /// For a dialog: another may open over it, and it closes without force.
    bool interruptible = true;
    /// Otherwise resuming enables just the first canvas and the first raycaster.
    bool saveAndRestore = true;
    /// For the game's transitions.
    bool autoFadeOutTransition = true;
    Callback<void()> animateComplete;

    /// False for a screen that is destroyed, or closed and only waiting for the end of the frame.
    [[nodiscard]] static bool IsLive(const Handle<UIBase>& ui) { return ui && !ui->_closed; }

    void SetBundle(std::string bundle) { _bundle = std::move(bundle); }
    /// The world camera of the first canvas.
    void SetCamera(const Handle<engine::Camera>& camera);

    /// What a close returns to.
    [[nodiscard]] Handle<UIBase> parent() const { return IsLive(_parent) ? _parent : nullptr; }
    void SetParent(Handle<UIBase> parent) { _parent = std::move(parent); }
    [[nodiscard]] const std::vector<Handle<UIBase>>& children() const { return _children; }

    /// Whether hiding also switches off every behaviour and renderer below. Setting it searches for them anew.
    [[nodiscard]] bool controllBehaviour() const { return _controllBehaviour; }
    void SetControllBehaviour(bool control);

    /// Added to the order that each canvas was authored with.
    [[nodiscard]] int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    /// That of the first canvas.
    [[nodiscard]] int minSortingOrder() const;
    /// Never below 0.
    [[nodiscard]] int maxSortingOrder() const;
    [[nodiscard]] int maxPlusOneSortingOrder() const { return maxSortingOrder() + 1; }

    /// The setters switch every canvas, and every raycaster.
    [[nodiscard]] bool visible() const { return _visible; }
    void SetVisible(bool visible);
    [[nodiscard]] bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable);

    /// The saved enabled states, in hierarchy order.
    [[nodiscard]] std::vector<bool>& canvasStatus() { return _canvases.saved; }
    [[nodiscard]] std::vector<bool>& graphicRaycasterStatus() { return _raycasters.saved; }
    /// Both do nothing without `saveAndRestore`.
    void SaveStatus();
    void RestoreStatus();

    void Resume();
    void Hide();
    void Reopen() { OnReopened(); }
    /// Hides it, closes its domain and destroys its object.
    void ForceClose();

    virtual bool AnimateOnResume() { return false; }
    virtual bool AnimateOnHide() { return false; }

    static void Reflect(base::TypeBuilder<UIBase>& type);

protected:
    void OnCreate() override { Initialize(); }

    virtual void Initialize();
    virtual void OnVisible(bool visible);
    virtual void OnInteractable(bool /*interactable*/) {}
    virtual void OnReopened() {}
    virtual void OnResume();
    virtual void OnHide() { SaveStatus(); }
    virtual void CleanUp();

    void AnimateComplete() const { animateComplete(); }

private:
    friend class UIManager;

    /// Keeps input away while a dialog lies over it. Unlike the plain setter's work, a hiding does not save this.
    void Lock();
    [[nodiscard]] bool IsLocked() const { return _beforeLock.has_value(); }

    void CacheAllComponents();
    void CloseInternal();
    [[nodiscard]] Handle<engine::ui::Canvas> CanvasAt(size_t index) const;
    template <class... Args>
    void TellScripts(void (UIScript::*notification)(Args...), Args... args) const;

    std::string _bundle;
    Handle<UIBase> _parent;
    std::vector<Handle<UIBase>> _children;

    std::vector<Handle<UIScript>> _uiScripts;
    Switches _canvases;
    Switches _raycasters;
    Switches _behaviours;
    Switches _renderers;
    std::optional<Switches> _beforeLock;
    std::vector<int> _originSortingOrder;

    int _sortingOrder = 0;
    bool _controllBehaviour = true;
    bool _visible = true;
    bool _interactable = false;
    bool _initialized = false;
    bool _hided = false;
    bool _hiding = false;
    bool _closed = false;
};

/// Marks a template as a dialog.
class UIDialog : public UIBase {};

}  // namespace lumbra::Framework::UI
