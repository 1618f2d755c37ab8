/*
 * Takes the download scene from start-up to login. Initialization binds the button, observes the
 * launcher's events and starts the slides. CheckAssets then goes straight to login in the Editor
 * environment, or dispatches the event that brings CheckApp, where the version gate decides
 * whether UpdateProcess may run. UpdateProcess starts the patch update or, with nothing to fetch,
 * moves on to login. The parts report back through callbacks set in the constructor, and OnDestroy
 * undoes the registrations.
 */
#include "scenes/download/assets_controller.h"

#include "assets/localization/localized_assets.h"
#include "base/reflection/type_builder.h"
#include "framework/events/event_center.h"
#include "framework/log/zorv_debug.h"
#include "framework/timing/invocation.h"
#include "launcher/dialog_request.h"
#include "launcher/game.h"
#include "launcher/tables/download_event_definition.h"
#include "launcher/tables/global_info.h"
#include "patch/install/selection.h"
#include "scenes/download/app_version_gate.h"

namespace lumbra {
namespace {

constexpr float kSelfDestructDelay = 0.2F;

}  // namespace

void AssetsController::BackgroundSlide::Reflect(base::TypeBuilder<BackgroundSlide>& type) {
    type.Field<&BackgroundSlide::texture>("texture").Field<&BackgroundSlide::localizedText>("localizedText");
}

void AssetsController::Reflect(base::TypeBuilder<AssetsController>& type) {
    ReflectWidgets(type.Base<SafeUIComponent>());
    type.Field<&AssetsController::backgroundSlides>("backgroundSlides")
        .Field<&AssetsController::backgroundLabelText>("backgroundLabelText");
}

// Ties the parts together before any of them runs: _update is given the ways to login and to a
// fresh start, _zip the way into the update check. _handOver leads to the delayed destruction once
// opened, and to the update's network-error handling on failure.
AssetsController::AssetsController()
    : _update(_panel, Bind<&AssetsController::GotoLogin>(this), Bind<&AssetsController::StartOver>(this)),
      _zip(*this, _panel, Bind<&PatchUpdate::CheckUpdateWithDownloader>(&_update)) {
    _handOver.onOpened = Bind<&AssetsController::InvokeSelfDestruct>(this);
    _handOver.onFailed = Bind<&PatchUpdate::OnNetworkError>(&_update);
}

Task<> AssetsController::SafeInitializeAsync() {
    ZORVDebug::Log("[AssetsController] 🔄 Starting safe initialization with Game configuration ready");
    _clicks.Clear();  // A retry after a failure binds afresh.
    _clicks.Add(fullScreenButton, Bind<&AssetsController::OnClickFullScreen>(this));
    StartZipFile = false;
    _panel.MeasureBar();
    engine::ui::Graphic::DefaultMaterial()->shader = "UI/FixedUI";
    ForEachObserver(EventCenter::Observe);
    // ReadyToUpdate may have been sent before this scene was listening, which the flag covers. The
    // observers registered just above catch one that comes later.
    if (GlobalInfo::IsReadyToUpdate) {
        Invocation::InvokeNextFrame(Bind<&AssetsController::CheckAssets>(this));
        _isCheckScheduled = true;
    }
    StartSlides();
    _handOver.HotfixDllInit();
    ZORVDebug::Log("[AssetsController] ✅ Safe initialization completed");
    co_return;
}

// Such as a bootstrap that this scene had to run itself, and that failed.
void AssetsController::HandleInitializationFailure(const std::exception& error) {
    SafeUIComponent::HandleInitializationFailure(error);
    // With a check already scheduled the scene moves on by itself, and a retry dialog would get in
    // its way.
    if (!_isCheckScheduled) RequestRetryDialog("UpdateFailed", Bind<&AssetsController::RetryInitialization>(this));
}

// The dialog calls this as a plain callback, which cannot await, so the initialization is started
// as a routine.
void AssetsController::RetryInitialization() { StartRoutine(ManualInitializeAsync()); }

// Takes back whatever could still call into this object after its end: clicks, event observers,
// the running update, the slides and the pending self-destruction.
void AssetsController::OnDestroy() {
    SafeUIComponent::OnDestroy();
    _clicks.Clear();
    ForEachObserver(EventCenter::Ignore);
    _update.Close();
    _slides.Stop();
    Invocation::Cancel(_selfDestructInvokeID);
}

// Takes EventCenter::Observe or EventCenter::Ignore, so that setting up and tearing down share one
// list and cannot drift apart. Progress events go directly to _update.
void AssetsController::ForEachObserver(Registration registration) {
    registration(DownloadEventDefinition::ReadyToUpdate, Bind<&AssetsController::CheckAssets>(this));
    registration(DownloadEventDefinition::OnGetRemoteConfiguration, Bind<&AssetsController::CheckApp>(this));
    registration(DownloadEventDefinition::UpdatorProgress, Bind<&PatchUpdate::OnUpdatorProgressChanged>(&_update));
}

void AssetsController::StartSlides() {
    std::vector<Handle<engine::Texture>> pictures;
    pictures.reserve(backgroundSlides.size());
    for (const BackgroundSlide& slide : backgroundSlides) pictures.push_back(slide.texture);
    _slides.Start(std::move(pictures), bgRawImage, backgroundLabelText);
}

// Reached through the ReadyToUpdate event or the next-frame call from initialization. In the
// Editor environment this path skips the version gate along with the update.
void AssetsController::CheckAssets() {
    if (Game::runtimeConfiguration()->assetEnv == Framework::RuntimeConfiguration::AssetEnv::Editor) {
        GotoLogin();
    } else {
        OnExtractComplete();
    }
}

void AssetsController::OnExtractComplete() const {
    _panel.SetVisible(false);
    ZORVDebug::Log("[AssetsController] Extract complete, triggering OnGetRemoteConfiguration event");
    // CheckApp is not called directly. It observes this event, so the check runs the same way
    // whoever dispatches it.
    EventCenter::Dispatch(DownloadEventDefinition::OnGetRemoteConfiguration);
}

void AssetsController::CheckApp() {
    ZORVDebug::Log("[AssetsController] 🔍 CheckApp - Starting app version check");
    _cnds = AppVersionGate::ChooseMirrors();
    // When the gate refuses, nothing more is started here; the dialog that Admit asked for takes
    // over.
    if (AppVersionGate::Admit()) UpdateProcess(Game::assetVersion().value_or(""), _cnds);
}

void AssetsController::UpdateProcess(const std::string& patchVersion, const std::vector<std::string>& mirrors) {
    if (mirrors.empty() || patchVersion.empty() || !Game::updateEnabled()) {
        // A target left from an earlier round, such as one before StartOver, would otherwise be
        // handed on by GotoLogin although this round installs nothing.
        _updateTarget.reset();
        return GotoLogin();
    }
    // Set before the check starts, since _update may finish by calling GotoLogin, which passes the
    // target on.
    _updateTarget = PatchDownloader::ParseVersionToInt(patchVersion);
    InitializeAssetsUpdator(patchVersion, mirrors);
    _update.CheckUpdateWithDownloader();
}

void AssetsController::InitializeAssetsUpdator(const std::string& patchVersion,
                                               const std::vector<std::string>& downloadUrls) {
    _update.InitializeAssetsUpdator(patchVersion, downloadUrls);
}

// Tells the hand-over whether the update counted files to download (0 gives false, 3 gives true)
// and which version was aimed at, if any.
void AssetsController::GotoLogin() { _handOver.GotoLogin(_update.totalFilesToDownload() > 0, _updateTarget); }

// The settings may have changed since, and once they are in the gate runs again. The Editor environment has nothing to
// fetch, so its hand-over is simply tried again.
void AssetsController::StartOver() {
    if (Game::runtimeConfiguration()->assetEnv == Framework::RuntimeConfiguration::AssetEnv::Editor) {
        return GotoLogin();
    }
    StartRoutine(FetchSettingsAgain());
}

Task<> AssetsController::FetchSettingsAgain() {
    ZORVDebug::Log("[AssetsController] 🔄 Fetching the remote settings again");
    // Only a failure is handled here, in the same way as a network error during the update. After
    // a success the flow resumes in CheckApp, through the OnGetRemoteConfiguration event.
    if (!co_await Game::GetRemoteConfigurationAsync()) _update.OnNetworkError();
}

void AssetsController::InvokeSelfDestruct() {
    // The delay lets the _handOver callback return before the owner is destroyed. The id is kept
    // so that OnDestroy can cancel the call if the object goes earlier.
    _selfDestructInvokeID = Invocation::Invoke(Bind(this, [this] { engine::Destroy(&Owner()); }), kSelfDestructDelay);
}

}  // namespace lumbra
