// Switching between screens. Each callback and notification runs the game's code, which may close any of them.

#include "ui/screens/ui_manager.h"

namespace lumbra::Framework::UI {
namespace {

// The parent handle decides if there is one. Otherwise the name does: a screen whose parentAsset
// is "Home" returns to the screen named "Home".
bool ReturnsTo(const UIBase& screen, const UIBase& other) {
    return screen.parent() ? screen.parent() == &other : screen.parentAsset == other.name;
}

bool IsTransient(const UIBase& ui) { return !ui.dontDestroy; }

}  // namespace

// Returns the screen only if it is cached and survives its callbacks. One that must be loaded
// gives null here and reaches the caller through the callbacks.
Handle<UIBase> UIManager::Open(const std::string& bundleName, const std::string& assetName, Handle<UIBase> parent,
                               UIDelegate preResumeCallback, UIDelegate postResumeCallback, base::Values args) {
    UIManager* manager = For("Open");
    if (!manager) return nullptr;
    return manager->OpenScreen({bundleName, assetName, std::move(parent), std::move(preResumeCallback),
                                std::move(postResumeCallback), std::move(args)},
                               Loading::Later);
}

// Loads at once, so even a screen that isn't cached is returned directly.
Handle<UIBase> UIManager::OpenInternal(const std::string& bundle, const std::string& asset) {
    UIManager* manager = For("OpenInternal");
    return manager ? manager->OpenScreen({bundle, asset}, Loading::Now) : nullptr;
}

Handle<UIBase> UIManager::OpenScreen(const Request& request, Loading loading) {
    if (const auto cached = _uiList.Find(request.assetName)) {
        if (Screen() && Screen()->name == request.assetName) {
            Reopen(cached, request);
            return cached;
        }
        cached->SetParent(request.parent);
        return SwitchTo(cached, request, Announce::Yes);
    }

    onOpen(nullptr);
    // Shared with the load callback, which can run after this method has returned; a reference to
    // a local would dangle by then.
    const auto opened = std::make_shared<Handle<UIBase>>();
    Load(request, loading, Bind(this, [this, request, opened](const Asset& asset) {
             const auto screen = Install<UIBase>(asset, request, _uiList, "获取UI组件失败 {0}/{1}");
             if (screen) *opened = SwitchTo(screen, request, Announce::No);
         }));
    return loading == Loading::Now ? *opened : nullptr;
}

Handle<UIBase> UIManager::SwitchTo(const Handle<UIBase>& screen, const Request& request, Announce announce) {
    request.pre(screen, request.args);
    // If the pre callback closed the new screen, the current one stays as it is.
    if (!UIBase::IsLive(screen)) return nullptr;

    // A screen that the new one returns to is hidden even if it isn't marked dontDestroy, so that
    // CloseUI can show it again. Any other goes by its own flag.
    if (const auto previous = Screen(); previous && ReturnsTo(*screen, *previous)) {
        previous->Hide();
        onClose(previous);
    } else {
        HideOrDestroyCurrentUI();
    }
    ShowScreen(screen, announce);
    if (UIBase::IsLive(screen)) request.post(screen, request.args);
    return UIBase::IsLive(screen) ? screen : nullptr;
}

void UIManager::ShowScreen(const Handle<UIBase>& screen, Announce announce) {
    if (!UIBase::IsLive(screen)) return;
    _currentUI = screen;
    if (announce == Announce::Yes) onOpen(screen);
    if (UIBase::IsLive(screen)) screen->Resume();
    // An open dialog outlives the change of screen, so the new screen is locked beneath it.
    if (Dialog()) LockScreen();
    if (UIBase::IsLive(screen)) onWillBecomeVisible(screen);
}

void UIManager::HideOrDestroyCurrentUI() {
    const auto screen = Screen();
    if (!screen) return;
    if (screen->dontDestroy) {
        screen->Hide();
    } else {
        _uiList.Close(screen);
    }
    onClose(screen);
    // A handler of onClose may have shown another screen by now, and that one must stay current.
    if (_currentUI == screen) _currentUI.Reset();
}

void UIManager::CloseUI(bool returnHome) {
    UIManager* manager = For("CloseUI");
    const auto closing = currentUI();
    if (!closing) return;
    // Copied first, because closing may destroy the screen that holds these values.
    const Request back{closing->parentBundle, closing->parentAsset, closing->parent()};
    manager->HideOrDestroyCurrentUI();
    if (!returnHome) return;

    // A live parent is shown again, and a lost one is opened by its names. If either name is
    // empty, as with bundle "ui" and asset "", the way back leads home.
    if (UIBase::IsLive(back.parent)) {
        manager->ShowScreen(back.parent, Announce::Yes);
    } else if (back.bundleName.empty() || back.assetName.empty()) {
        OpenHome();
    } else {
        OpenInternal(back.bundleName, back.assetName);
    }
}

void UIManager::ReturnToHome() {
    UIManager* manager = For("ReturnToHome");
    if (!manager) return;
    // With home already current the screens are left alone, and just the dialogs below are cleared
    // away.
    if (!root() || root() != currentUI()) {
        manager->DestroyOrHideHierarchyExceptHome();
        if (const auto home = root()) {
            manager->ShowScreen(home, Announce::Yes);
        } else {
            OpenHome();
        }
    }

    for (const auto& dialog : manager->_dialogList.Entries()) {
        if (dialog && dialog->dontDestroy) dialog->Hide();
    }
    manager->_dialogList.CloseIf(IsTransient, UICache::Order::NewestFirst);
    // Must come before ReleaseScreen, which keeps the lock for as long as a dialog is current.
    manager->_currentDialog.Reset();
    manager->ReleaseScreen();
}

void UIManager::DestroyOrHideHierarchyExceptHome() {
    const auto screen = Screen();
    if (screen && screen->dontDestroy) screen->Hide();
    // Home is spared even when it is transient, so that ReturnToHome can show it instead of
    // opening it anew.
    _uiList.CloseIf([home = root()](const UIBase& ui) { return home != &ui && IsTransient(ui); },
                    UICache::Order::NewestFirst);
    if (screen.Peek()) onClose(screen);
    _currentUI.Reset();
}

}  // namespace lumbra::Framework::UI
