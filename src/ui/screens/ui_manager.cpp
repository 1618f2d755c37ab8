// The manager itself: its creation, the loading of templates, and the caches.

#include "ui/screens/ui_manager.h"

#include "assets/loading/asset_wapper_loader.h"
#include "base/reflection/type_builder.h"
#include "engine/loop/console.h"
#include "engine/media/camera.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/canvas.h"
#include "framework/log/rd.h"

namespace lumbra::Framework::UI {

Handle<UIManager> UIManager::instance;
UIManager::Notification<UIBase> UIManager::onOpen, UIManager::onWillBecomeVisible, UIManager::onWillBecomeInvisible,
    UIManager::onClose;
UIManager::Notification<UIDialog> UIManager::onOpenDialog, UIManager::onDialogWillBecomeVisible,
    UIManager::onDialogWillBecomeInvisible, UIManager::onHideDialog, UIManager::onCloseDialog;
std::string UIManager::HomeBundle, UIManager::HomeAsset;
engine::Vector2 UIManager::size;
float UIManager::_aspectRatio = 0;
float UIManager::_standardAspectRatio = 0;

void UIManager::Reflect(base::TypeBuilder<UIManager>& type) {
    type.Base<Component>()
        .Field<&UIManager::rootCanvasScaler>("rootCanvasScaler")
        .Field<&UIManager::fit>("fit")
        .Field<&UIManager::destroyMode>("destroyMode")
        .Field<&UIManager::param1>("param1")
        .Field<&UIManager::param2>("param2");
}

void UIManager::OnCreate() {
    engine::Console::Assert(!instance, "UIManager has already initialized!");
    instance = this;
    if (!rootCanvasScaler) rootCanvasScaler = FindComponent<engine::ui::CanvasScaler>();
    const auto canvas = rootCanvasScaler->FindComponent<engine::ui::Canvas>();
    _cam = canvas->WorldCamera();
    _sortingOrder = canvas->SortingOrder();
    // The instance and rootCanvasScaler must be set by now, because referenceResolution goes
    // through both and gives a zero vector without them. A reference of 1920 by 1080 gives about
    // 1.78.
    _standardAspectRatio = referenceResolution().x / referenceResolution().y;
    FitUI();
}

UIManager* UIManager::For(std::string_view operation) {
    if (!instance) RD::LogFormat("UIManager.{0}: there is no UIManager", operation);
    return instance.Get();
}

Handle<UIBase> UIManager::currentUI() { return instance ? instance->Screen() : nullptr; }

Handle<UIDialog> UIManager::currentDialog() { return instance ? instance->Dialog() : nullptr; }

Handle<UIBase> UIManager::root() { return instance ? instance->_uiList.Find(HomeAsset) : nullptr; }

std::vector<Handle<UIBase>> UIManager::uiCaches() {
    return instance ? instance->_uiList.Entries() : std::vector<Handle<UIBase>>();
}

std::vector<Handle<UIBase>> UIManager::dialogCaches() {
    return instance ? instance->_dialogList.Entries() : std::vector<Handle<UIBase>>();
}

Handle<engine::Camera> UIManager::mainCamera() { return instance ? instance->_cam : nullptr; }

Handle<engine::ui::CanvasScaler> UIManager::canvasScaler() { return instance ? instance->rootCanvasScaler : nullptr; }

engine::Vector2 UIManager::referenceResolution() {
    const auto scaler = canvasScaler();
    return scaler ? scaler->referenceResolution : engine::Vector2{};
}

// Templates are loaded as assets of any type, so that one of the wrong type can be told from a missing one.
void UIManager::Load(const Request& request, Loading loading, const Callback<void(const Asset&)>& loaded) {
    if (request.bundleName.empty() || request.assetName.empty()) return loaded(nullptr);
    const std::string bundle = "FolderGameUI/" + request.bundleName;
    if (loading == Loading::Now)
        return loaded(AssetWapperLoader::LoadAsset<engine::Object>(bundle, request.assetName).result);

    // Takes a copy of the callback, because the caller's reference may be gone when the asset
    // arrives.
    const auto error = AssetWapperLoader::LoadAssetAsync<engine::Object>(
        bundle, request.assetName, [loaded](const Asset& asset, const base::Values&) { loaded(asset); });
    if (error) loaded(nullptr);
}

// Turns a loaded asset into a placed and cached copy under the root canvas. Each step that fails
// logs its own text with the bundle and asset name and gives null, before anything has entered the
// cache.
template <class T>
Handle<T> UIManager::Install(const Asset& asset, const Request& request, UICache& cache,
                             std::string_view noComponentText) {
    const auto fail = [&request](std::string_view text) {
        RD::LogFormat(text, request.bundleName, request.assetName);
        return nullptr;
    };
    if (!asset) return fail("加载失败 {0}/{1}");
    const auto original = asset.As<engine::SceneObject>();
    if (!original) return fail("资源不是SceneObject类型 {0}/{1}");
    const auto copy = engine::Instantiate(original, &rootCanvasScaler->GetTransform());
    const Handle<T> ui = copy ? copy->FindComponent<T>() : nullptr;
    if (!ui) return fail(noComponentText);

    // Goes before Add, so that the entry carries its asset name by the time Find can meet it.
    Place(*ui, request);
    cache.Add(ui);
    return ui;
}

// The template's body is visible only here, so the two forms that other source files can link to
// are made explicitly.
template Handle<UIBase> UIManager::Install(const Asset&, const Request&, UICache&, std::string_view);
template Handle<UIDialog> UIManager::Install(const Asset&, const Request&, UICache&, std::string_view);

void UIManager::Place(UIBase& ui, const Request& request) {
    constexpr engine::Vector2 kAnchor{0.5f, 0.5f};
    ui.SetBundle(request.bundleName);
    ui.name = request.assetName;
    ui.SetCamera(_cam);
    // Based on the root canvas's own order, to which each canvas adds its authored one: root 10
    // and canvas 3 give 13.
    ui.SetSortingOrder(_sortingOrder);
    ui.SetParent(request.parent);
    // NotDestroy gives true and Destroy gives false; under FromSetting the template's own value
    // stays.
    if (destroyMode != DestroyMode::FromSetting) ui.dontDestroy = destroyMode == DestroyMode::NotDestroy;

    auto& rectangle = *ui.Owner().EnsureComponent<engine::ui::RectangleTransform>();
    rectangle.SetLocalScale(engine::Vector3::All(1));
    // With both anchors and the pivot at the middle, position zero centres the rectangle on its
    // parent, and its extent is exactly the fitted size instead of following the parent's.
    rectangle.SetAnchors(kAnchor, kAnchor);
    rectangle.SetPivot(kAnchor);
    rectangle.SetAnchoredPosition({});
    rectangle.SetSize(size);
}

void UIManager::Reopen(const Handle<UIBase>& ui, const Request& request) {
    request.pre(ui, request.args);
    // The callback and the reopening run the game's code, which may close the screen, so each next
    // step checks again.
    if (UIBase::IsLive(ui)) ui->Reopen();
    if (UIBase::IsLive(ui)) request.post(ui, request.args);
}

void UIManager::Forget() {
    UIManager* manager = For("Forget");
    if (!manager) return;
    if (const auto current = manager->Screen()) {
        manager->_uiList.CloseIf([&current](const UIBase& screen) { return current != &screen; });
    }
    // Told before the closing, while the handle is still live; the other cached dialogs go without
    // this call.
    if (const auto dialog = manager->Dialog()) onCloseDialog(dialog);
    manager->_dialogList.CloseAll();
    // Cleared before ReleaseScreen, which leaves the screen without input while a dialog is open.
    manager->_currentDialog.Reset();
    manager->ReleaseScreen();
}

void UIManager::Reset() {
    UIManager* manager = For("Reset");
    if (!manager) return;
    manager->_uiList.CloseAll();
    manager->_dialogList.CloseAll();
    manager->_currentUI.Reset();
}

void UIManager::RemoveDomain(const std::string& domain) {
    UIManager* manager = For("RemoveDomain");
    // The empty check matters: a screen's domain is empty by default, so an empty argument would
    // match each named screen without one.
    if (!manager || domain.empty()) return;
    // Copied, since CleanUp passes the closing screen's own name by reference and the closings run
    // game code. For the domain Shop, a screen Bag of that domain closes and Shop itself stays.
    // Each member's own closing comes back here with its name, so nested domains close as well.
    const auto isMember = [domain](const UIBase& ui) { return ui.domain == domain && ui.name != domain; };
    manager->_dialogList.CloseIf(isMember);
    manager->_uiList.CloseIf(isMember);
    // Every closing passes here, so this also sees a current dialog that the game has closed by itself.
    if (manager->_currentDialog) manager->ReleaseScreen();
}

bool UIManager::RemoveFromCache(const std::string& name) {
    UIManager* manager = For("RemoveFromCache");
    // Dialogs are tried first, and the screens only if none was closed, so a shared name loses
    // just the dialog.
    return manager && (manager->RemoveFrom(manager->_dialogList, name) || manager->RemoveFrom(manager->_uiList, name));
}

bool UIManager::RemoveFromUICache(const std::string& name) {
    UIManager* manager = For("RemoveFromUICache");
    return manager && manager->RemoveFrom(manager->_uiList, name);
}

bool UIManager::RemoveFromDialogCache(const std::string& name) {
    UIManager* manager = For("RemoveFromDialogCache");
    return manager && manager->RemoveFrom(manager->_dialogList, name);
}

bool UIManager::RemoveFrom(UICache& cache, const std::string& name) {
    if (name.empty() || !cache.Close(cache.Find(name))) return false;
    // The removed entry may have been the dialog that kept input from the screen.
    ReleaseScreen();
    return true;
}

}  // namespace lumbra::Framework::UI
