// The chain of dialogs. Each callback and notification runs the game's code, which may close any of them.

#include <unordered_set>

#include "ui/screens/ui_manager.h"

namespace lumbra::Framework::UI {

// Hides the current dialog in favour of the new one. The old one is hidden, not closed.
void UIManager::OpenDialog(const std::string& bundleName, const std::string& assetName, Handle<UIBase> parent,
                           UIDelegate preResumeCallback, UIDelegate postResumeCallback, base::Values args) {
    if (UIManager* manager = For("OpenDialog")) {
        manager->OpenDialogInternal({bundleName, assetName, std::move(parent), std::move(preResumeCallback),
                                     std::move(postResumeCallback), std::move(args)},
                                    Stacking::Replace);
    }
}

// Leaves the current dialog in view, locked beneath the new one.
void UIManager::OpenDialogAdditive(const std::string& bundleName, const std::string& assetName, Handle<UIBase> parent,
                                   UIDelegate preResumeCallback, UIDelegate postResumeCallback, base::Values args) {
    if (UIManager* manager = For("OpenDialogAdditive")) {
        manager->OpenDialogInternal({bundleName, assetName, std::move(parent), std::move(preResumeCallback),
                                     std::move(postResumeCallback), std::move(args)},
                                    Stacking::Additive);
    }
}

void UIManager::OpenDialogInternal(const Request& request, Stacking stacking) {
    const auto current = Dialog();
    // A current dialog that isn't interruptible wins: the request is dropped and neither of its
    // callbacks runs.
    if (current && !current->interruptible) return;

    if (const auto cached = _dialogList.Find(request.assetName).As<UIDialog>()) {
        // SwitchTo would take the dialog for its own predecessor, and lock or hide it before
        // showing it again.
        if (current && current->name == request.assetName) return Reopen(cached, request);
        cached->SetParent(request.parent);
        return SwitchTo(cached, request, stacking, Announce::Yes);
    }

    // Null stands for a dialog that has yet to load. The finished load passes Announce::No, so
    // onOpenDialog isn't raised a second time.
    onOpenDialog(nullptr);
    LockScreen();
    ++_dialogsLoading;
    Load(request, Loading::Later, Bind(this, [this, request, stacking](const Asset& asset) {
             --_dialogsLoading;
             const auto dialog = Install<UIDialog>(asset, request, _dialogList, "获取Dialog组件失败 {0}/{1}");
             if (dialog) SwitchTo(dialog, request, stacking, Announce::No);
             // Does nothing while a dialog is current. It matters when the install failed or a
             // callback closed the dialog, as the screen would otherwise stay locked.
             ReleaseScreen();
         }));
}

void UIManager::SwitchTo(const Handle<UIDialog>& dialog, const Request& request, Stacking stacking, Announce announce) {
    request.pre(dialog, request.args);
    // If the pre callback closed the dialog, returning here leaves the previous one neither hidden
    // nor locked.
    if (!UIBase::IsLive(dialog)) return;

    LockScreen();
    // The current dialog is read only now, since the load and the pre callback may have changed
    // it.
    if (const auto previous = Dialog(); previous && stacking == Stacking::Additive) {
        previous->Lock();
    } else if (previous) {
        previous->Hide();
        onHideDialog(previous);
    }
    ShowDialog(dialog, announce);
    if (UIBase::IsLive(dialog)) request.post(dialog, request.args);
}

void UIManager::ShowDialog(const Handle<UIDialog>& dialog, Announce announce) {
    if (!UIBase::IsLive(dialog)) return;
    // Set before the notifications, so that a handler asking for the current dialog gets this one.
    _currentDialog = dialog;
    if (announce == Announce::Yes) onOpenDialog(dialog);
    if (UIBase::IsLive(dialog)) dialog->Resume();
    if (UIBase::IsLive(dialog)) onDialogWillBecomeVisible(dialog);
}

// Returns true when the dialog was merely hidden. The handlers of onCloseDialog may destroy it, so
// it must be live before its flag is read.
bool UIManager::Dismiss(const Handle<UIDialog>& dialog) {
    onCloseDialog(dialog);
    const bool persistent = UIBase::IsLive(dialog) && dialog->dontDestroy;
    if (persistent) {
        dialog->Hide();
    } else {
        _dialogList.Close(dialog);
    }
    return persistent;
}

void UIManager::CloseDialog(bool forceClose) {
    UIManager* manager = For("CloseDialog");
    const auto closing = currentDialog();
    if (!closing || !(forceClose || closing->interruptible)) return;

    const auto parent = closing->parent().As<UIDialog>();
    // Set before Dismiss, so that a handler that calls CloseDialog again closes the parent and not
    // the same dialog twice.
    manager->_currentDialog = parent;
    if (manager->Dismiss(closing)) onHideDialog(closing);

    if (UIBase::IsLive(parent)) {
        manager->_currentDialog = parent;
        // A parent left visible by additive stacking needs no new announcement, only its input
        // back. A hidden one is shown first, and its handlers may make another dialog current,
        // hence the check that follows.
        if (!parent->visible()) manager->ShowDialog(parent, Announce::Yes);
        if (currentDialog() == parent) parent->SetInteractable(true);
    } else if (currentUI() && !currentDialog()) {
        currentUI()->SetInteractable(true);
    }
}

void UIManager::CloseAllDialogs(bool forceClose) {
    UIManager* manager = For("CloseAllDialogs");
    auto dialog = currentDialog();
    if (!dialog) return;

    manager->_currentDialog.Reset();
    // Reopening a parent over its child makes the chain a circle.
    std::unordered_set<Handle<UIDialog>> visited;
    while (UIBase::IsLive(dialog) && visited.insert(dialog).second) {
        // Read before Dismiss, which may destroy the dialog and its link to the parent.
        const auto parent = dialog->parent().As<UIDialog>();
        if (forceClose || dialog->interruptible) {
            manager->Dismiss(dialog);
        } else {
            manager->_currentDialog = dialog;
        }
        dialog = parent;
    }
    if (const auto screen = currentUI()) screen->SetInteractable(true);
}

void UIManager::LockScreen() {
    if (const auto screen = Screen()) screen->Lock();
}

// Unlocks the screen once no dialog is current and no load is under way. With two loads running,
// the first to fail finds a count of 1 and leaves the unlocking to the second.
void UIManager::ReleaseScreen() {
    const auto screen = Screen();
    if (screen && screen->IsLocked() && !Dialog() && _dialogsLoading == 0) screen->SetInteractable(true);
}

}  // namespace lumbra::Framework::UI
