#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"
#include "ui/screens/ui_cache.h"

namespace engine::ui {
class CanvasScaler;
}

namespace lumbra::Framework::UI {

/// Opens and closes the game's screens and dialogs, which are templates in the bundles under "FolderGameUI/". It lies
/// on the root canvas, puts what it loads below that, and keeps it cached.
///
/// At most one screen is current. Dialogs lie over it in a chain of parents, and it takes no input while there are any.
/// A load that fails is noted in the report diary and changes nothing. So is an operation without a manager, when the
/// properties are absent, empty or zero. Main thread only.
class UIManager : public engine::Component {
public:
    /// How the reference resolution is brought to the screen's shape.
    enum class Fit { Fill = 0, VerticalFree = 1, HorizontalConstraint = 2, MinMaxAspectRatio = 3 };
    /// Whether the templates' `dontDestroy` holds, or is overridden for all.
    enum class DestroyMode { FromSetting = 0, NotDestroy = 1, Destroy = 2 };

    /// Runs just before or just after the resuming, with the caller's `args`.
    using UIDelegate = Callback<void(const Handle<UIBase>& ui, const base::Values& args)>;
    template <class T>
    using Notification = Callback<void(const Handle<T>&)>;

    static Handle<UIManager> instance;

    /// `onOpen` and `onOpenDialog` get a cached one just before it resumes, and nothing when a load begins. The two
    /// about becoming invisible are for the game to fire.
    static Notification<UIBase> onOpen, onWillBecomeVisible, onWillBecomeInvisible, onClose;
    static Notification<UIDialog> onOpenDialog, onDialogWillBecomeVisible, onDialogWillBecomeInvisible, onHideDialog,
        onCloseDialog;

    /// The screen that all returns end at.
    static std::string HomeBundle, HomeAsset;
    /// What the fit has found for every screen and dialog.
    static engine::Vector2 size;

    Handle<engine::ui::CanvasScaler> rootCanvasScaler;
    Fit fit = Fit::VerticalFree;
    DestroyMode destroyMode = DestroyMode::FromSetting;
    /// The largest aspect ratio of `HorizontalConstraint`; the lower and the upper bound of `MinMaxAspectRatio`.
    float param1 = 0;
    float param2 = 0;

    /// Gives the screen if it was cached; otherwise it opens when it has loaded. The current screen is only hidden if
    /// the new one returns to it, or it is persistent.
    static Handle<UIBase> Open(const std::string& bundleName, const std::string& assetName, Handle<UIBase> parent = {},
                               UIDelegate preResumeCallback = {}, UIDelegate postResumeCallback = {},
                               base::Values args = {});
    /// Loads within the call.
    static Handle<UIBase> OpenInternal(const std::string& bundle, const std::string& asset);
    static Handle<UIBase> OpenHome() { return OpenInternal(HomeBundle, HomeAsset); }
    /// With `returnHome`, goes back to the screen's parent, else to its parent asset, else home.
    static void CloseUI(bool returnHome = true);
    /// Closes every other screen, and every dialog.
    static void ReturnToHome();

    /// Replaces the current dialog. Both forms do nothing while that one cannot be interrupted.
    static void OpenDialog(const std::string& bundleName, const std::string& assetName, Handle<UIBase> parent = {},
                           UIDelegate preResumeCallback = {}, UIDelegate postResumeCallback = {},
                           base::Values args = {});
    /// The current dialog stays shown, but takes no input.
    static void OpenDialogAdditive(const std::string& bundleName, const std::string& assetName,
                                   Handle<UIBase> parent = {}, UIDelegate preResumeCallback = {},
                                   UIDelegate postResumeCallback = {}, base::Values args = {});
    /// Goes back to the dialog's parent. A dialog that cannot be interrupted closes only by force.
    static void CloseDialog(bool forceClose = false);
    static void CloseAllDialogs(bool forceClose = false);

    // These destroy persistent screens and dialogs too.

    /// Destroys all that is cached, except the current screen. Without one, it destroys only the dialogs.
    static void Forget();
    static void Reset();
    /// Destroys what belongs to the domain, but not the screen that it is named after.
    static void RemoveDomain(const std::string& domain);
    /// Destroys the first dialog of that name, or else the first screen.
    static bool RemoveFromCache(const std::string& name);
    static bool RemoveFromCache(const Handle<UIBase>& ui) { return ui && RemoveFromCache(ui->name); }
    static bool RemoveFromUICache(const std::string& name);
    static bool RemoveFromUICache(const Handle<UIBase>& ui) { return ui && RemoveFromUICache(ui->name); }
    static bool RemoveFromDialogCache(const std::string& name);
    static bool RemoveFromDialogCache(const Handle<UIBase>& ui) { return ui && RemoveFromDialogCache(ui->name); }

    [[nodiscard]] static Handle<UIBase> currentUI();
    [[nodiscard]] static Handle<UIDialog> currentDialog();
    /// The home screen, if it is cached.
    [[nodiscard]] static Handle<UIBase> root();
    [[nodiscard]] static int depth() { return static_cast<int>(uiCaches().size()); }
    [[nodiscard]] static std::vector<Handle<UIBase>> uiCaches();
    [[nodiscard]] static std::vector<Handle<UIBase>> dialogCaches();

    [[nodiscard]] static Handle<engine::Camera> mainCamera();
    [[nodiscard]] static Handle<engine::ui::CanvasScaler> canvasScaler();
    [[nodiscard]] static engine::Vector2 referenceResolution();
    [[nodiscard]] static engine::Vector2 halfReferenceResolution() { return referenceResolution() / 2; }
    /// The one that the game works with, and the one that it was authored for.
    [[nodiscard]] static float aspectRatio() { return _aspectRatio; }
    static void SetAspectRatio(float ratio) { _aspectRatio = ratio; }
    [[nodiscard]] static float standardAspectRatio() { return _standardAspectRatio; }
    static void SetStandardAspectRatio(float ratio) { _standardAspectRatio = ratio; }

    /// The fit runs at the creation. With these two the game can fit again, for the screens that load afterwards.
    void HorizontalConstraint();
    void MinMaxAspectRatio();

    static void Reflect(base::TypeBuilder<UIManager>& type);

protected:
    void OnCreate() override;

private:
    struct Request {
        std::string bundleName;
        std::string assetName;
        Handle<UIBase> parent;
        UIDelegate pre;
        UIDelegate post;
        base::Values args;
    };

    enum class Loading { Now, Later };
    enum class Stacking { Replace, Additive };
    /// A freshly loaded screen or dialog was announced when its load began.
    enum class Announce { No, Yes };

    using Asset = Handle<engine::Object>;

    /// The manager; without one, null and a line in the diary.
    static UIManager* For(std::string_view operation);

    /// `loaded` runs exactly once, with nothing after a failure.
    static void Load(const Request& request, Loading loading, const Callback<void(const Asset&)>& loaded);
    template <class T>
    Handle<T> Install(const Asset& asset, const Request& request, UICache& cache, std::string_view noComponentText);
    void Place(UIBase& ui, const Request& request);
    static void Reopen(const Handle<UIBase>& ui, const Request& request);

    [[nodiscard]] Handle<UIBase> Screen() const { return UIBase::IsLive(_currentUI) ? _currentUI : nullptr; }
    Handle<UIBase> OpenScreen(const Request& request, Loading loading);
    Handle<UIBase> SwitchTo(const Handle<UIBase>& screen, const Request& request, Announce announce);
    void ShowScreen(const Handle<UIBase>& screen, Announce announce);
    void HideOrDestroyCurrentUI();
    void DestroyOrHideHierarchyExceptHome();
    bool RemoveFrom(UICache& cache, const std::string& name);

    [[nodiscard]] Handle<UIDialog> Dialog() const { return UIBase::IsLive(_currentDialog) ? _currentDialog : nullptr; }
    void OpenDialogInternal(const Request& request, Stacking stacking);
    void SwitchTo(const Handle<UIDialog>& dialog, const Request& request, Stacking stacking, Announce announce);
    void ShowDialog(const Handle<UIDialog>& dialog, Announce announce);
    /// True when the dialog is persistent, and so only hidden.
    bool Dismiss(const Handle<UIDialog>& dialog);
    void LockScreen();
    /// Gives the screen its input back, unless a dialog is open or on its way.
    void ReleaseScreen();

    void FitUI();
    void Fill();
    void VerticalFree();
    [[nodiscard]] static bool IsNarrow(float ratio) { return ratio < _standardAspectRatio - 0.1f; }
    void WidenFieldOfView();

    static float _aspectRatio;
    static float _standardAspectRatio;

    UICache _uiList;
    UICache _dialogList;
    Handle<UIBase> _currentUI;
    Handle<UIDialog> _currentDialog;
    int _dialogsLoading = 0;

    Handle<engine::Camera> _cam;
    int _sortingOrder = 0;
    /// The camera's field of view before and after it was last widened.
    float _plainFieldOfView = 0;
    std::optional<float> _widenedFieldOfView;
};

ENUM_NAMES(UIManager::Fit, Fill, VerticalFree, HorizontalConstraint, MinMaxAspectRatio)
ENUM_NAMES(UIManager::DestroyMode, FromSetting, NotDestroy, Destroy)

}  // namespace lumbra::Framework::UI
