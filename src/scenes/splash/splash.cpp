/*
 * Runs the first scene as two routines side by side: one shows the logos, the other waits for the
 * game instance, loads the app version, starts the channel SDK, runs the bootstrap and then awaits
 * the logo routine. They share the chosen logo set and a completion flag. The download scene opens
 * only when that flag and the bootstrap's result are both true; otherwise the application quits.
 * The channel's two events, raised while it initialises, report the first run, request permissions
 * and bring up the network lines and singletons.
 */
#include "scenes/splash/splash.h"

#include "base/reflection/type_builder.h"
#include "channels/analytics/td_submit_common.h"
#include "channels/distribute_platform.h"
#include "engine/application.h"
#include "engine/async/waits.h"
#include "engine/media/rigid_body.h"
#include "engine/platform/device.h"
#include "engine/platform/preferences.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/canvas.h"
#include "engine/ui/display/screen.h"
#include "framework/events/event_center.h"
#include "framework/log/rd.h"
#include "framework/log/zorv_debug.h"
#include "framework/ui/ui_fit.h"
#include "framework/util/device.h"
#include "launcher/game.h"
#include "launcher/log_manager.h"
#include "launcher/net/network_lines.h"
#include "launcher/scenes/scene_manager.h"
#include "launcher/singleton_manager.h"
#include "launcher/tables/download_event_definition.h"
#include "launcher/tables/global_info.h"
#include "scenes/dialogs/user_private_controller.h"
#include "scenes/milestones.h"

namespace lumbra {
namespace {

// The left inset counts for both sides, so that the content stays centred whichever way the phone is held.
void StoreUsableArea() {
    using engine::ui::Screen;
    // With a screen 2400 wide and a left inset of 100, x runs from 100 to 2300 and the stored
    // width is 2200. The height is taken whole.
    const float inset = Screen::SafeArea().x;
    DeviceInfo::minPosition = {inset, 0};
    DeviceInfo::maxPosition = {Screen::Size().x - inset, Screen::Size().y};
    DeviceInfo::screenSize = DeviceInfo::maxPosition - DeviceInfo::minPosition;
}

void OpenDownloadScene() {
    ZORVDebug::Log("[Splash] 🎬 Transitioning to Download scene");
    StoreUsableArea();
    SceneManager::OpenLauncher();
}

}  // namespace

void Splash::Reflect(base::TypeBuilder<Splash>& type) {
    type.Base<Component>()
        .Field<&Splash::LumbraLogos>("LumbraLogos")
        .Field<&Splash::DmmLogos>("DmmLogos")
        .Field<&Splash::fadeInDuration>("fadeInDuration")
        .Field<&Splash::stayDuration>("stayDuration")
        .Field<&Splash::fadeOutDuration>("fadeOutDuration")
        .Field<&Splash::notch>("notch")
        .Field<&Splash::fit>("fit")
        .Field<&Splash::userPrivate>("userPrivate")
        .Field<&Splash::waitForGameBootstrap>("waitForGameBootstrap")
        .Field<&Splash::logoSequenceMinDuration>("logoSequenceMinDuration");
}

// If the game instance exists already, the first logo is put on the image here, before either
// routine runs. ShowLogo then finds the same texture in place and goes straight to the fade.
void Splash::OnStart() {
    ZORVDebug::Log("[Splash] 🎬 Starting Splash with immediate logo display");
    _image = FindComponent<engine::ui::RawImage>();
    if (Game::instance) {
        ChooseLogos();
        // The index may lie past the end: most platforms start at 1, so a set with a single logo
        // has nothing to put up. The size must be tested before the subscript.
        if (_image && _index < _logos->size() && (*_logos)[_index]) {
            PutUp((*_logos)[_index]);
            ZORVDebug::Log(
                Format("[Splash] ✅ Logo texture loaded immediately (sync) - Platform: {0}", Game::instance->platform));
        }
    } else {
        ZORVDebug::LogWarning("[Splash] ⚠️ Game.instance is missing, falling back to waiting for it");
    }
    // The logo routine has to be started first, because the start-up routine takes its handle to
    // await it.
    const engine::Routine logos = StartRoutine(RunLogos());
    StartRoutine(RunStartUp(logos));
}

// The handlers are bound to this object, so they must be withdrawn before it goes, or a later
// event would call into a destroyed component.
void Splash::OnDestroy() {
    EventCenter::Ignore(DownloadEventDefinition::OnSDKInitComplete, Bind<&Splash::OnSDKInitComplete>(this));
    EventCenter::Ignore(DownloadEventDefinition::OnPermissionGranted, Bind<&Splash::OnPermissionGranted>(this));
}

// The wait for the instance comes first because everything after it uses the instance. An
// exception from any step inside the try block ends in the quit at the bottom.
Task<> Splash::RunStartUp(engine::Routine logos) {
    if (!Game::instance) ZORVDebug::Log("[Splash] Waiting for Game instance (logo already displaying)...");
    while (!Game::instance) co_await engine::NextFrame();
    try {
        ZORVDebug::Log("[Splash] Game instance ready, starting background bootstrap");
        // Compares which of the two sets was chosen, not their contents. A difference is only
        // logged, and the chosen logos play on.
        if (_logos != &PlatformLogos()) {
            ZORVDebug::LogWarning("[Splash] Platform config changed, but logo already displaying (acceptable)");
        }
        GlobalInfo::IsReadyToUpdate = true;
        // Analytics and the report diary take the app version once, as they start.
        co_await Game::InitAppVersionAsync();
        StartBasicSystems();
        const bool gameBootstrapCompleted = co_await Bootstrap();

        if (!_logoSequenceCompleted) ZORVDebug::Log("[Splash] Waiting for logo sequence to complete...");
        co_await logos;
        // The end of the logo routine does not prove success, since RunLogos catches its own
        // exceptions. Only the flag tells the two outcomes apart.
        if (_logoSequenceCompleted && gameBootstrapCompleted) {
            ZORVDebug::Log("[Splash] ✅ All sequences completed, transitioning to next scene");
            co_return OpenDownloadScene();
        }
        ZORVDebug::LogError(Format("[Splash] ❌ Sequence failed - Logo: {0}, Bootstrap: {1}", _logoSequenceCompleted,
                                   gameBootstrapCompleted));
    } catch (const std::exception& error) {
        ZORVDebug::LogError(Format("[Splash] ❌ Background bootstrap failed: {0}", error.what()));
    }
    // Reached after a false result as well as after an exception; the successful path has returned
    // by now.
    ZORVDebug::LogError("[Splash] Sequence failed, implementing fallback...");
    engine::Application::Quit();
}

// Both handlers must be observed before the channel is initialised, because its events are raised
// during that call and would otherwise be missed.
void Splash::StartBasicSystems() {
    EventCenter::Observe(DownloadEventDefinition::OnSDKInitComplete, Bind<&Splash::OnSDKInitComplete>(this));
    EventCenter::Observe(DownloadEventDefinition::OnPermissionGranted, Bind<&Splash::OnPermissionGranted>(this));
    TDSubmitCommon::ThinkingAnalyticsInit();
    PreparePrivacyDialog();
    engine::Physics::autoSimulation = false;
    engine::Physics::transformAutoSync = false;
    DistributePlatform::Init();  // Both handlers have run when this returns.
}

void Splash::PreparePrivacyDialog() {
    if (!userPrivate || !userPrivate->Owner().IsDormant()) return;
    const auto canvas = Owner().FindComponentAbove<engine::ui::Canvas>();
    // The copy goes under a canvas above this object if there is one, else beside this object.
    // From here on the field refers to the copy, not to the template.
    userPrivate = engine::Instantiate(userPrivate, canvas ? Handle(&canvas->GetTransform()) : GetTransform().Parent());
    userPrivate->Owner().SetActive(false);
    ZORVDebug::Log("[Splash] Instantiated UserPrivateController at runtime");
}

// Needs the game instance, which the caller has waited for. A disabled bootstrap counts as a
// success, so the scene can still move on.
Task<bool> Splash::Bootstrap() const {
    if (!waitForGameBootstrap) {
        ZORVDebug::Log("[Splash] ⚠️ Game bootstrap is DISABLED, skipping bootstrap phase");
        co_return true;
    }
    ZORVDebug::Log("[Splash] 🚀 Starting Game bootstrap in background");
    co_return co_await Game::instance->ExecuteSplashSceneBootstrapAsync();
}

// A mark of 0 means that no first run has been recorded. With the aggregator, the first start
// reads 0, stores 1 and reports; the next reads 1 and reports nothing. Without it the mark is left
// alone. Permissions are requested in every case, as the second handler depends on them.
void Splash::OnSDKInitComplete() {
    const int mark = engine::Preferences::GetInt(firstRunning);
    RD::LogFormat("isfirstRunning = {0}  firstRunning值 ={1}", mark == 0, mark);
    if (mark == 0 && UsesAggregator()) {
        // Stored before the report, so the mark is already set if reporting fails.
        engine::Preferences::SetInt(firstRunning, 1);
        ReportMilestone("first_open");
    }
    DistributePlatform::RequestPermissions();
}

// Runs inside StartBasicSystems, so the network lines and the singletons are initialised before
// the bootstrap is called.
void Splash::OnPermissionGranted() {
    ZORVDebug::Log("[Splash] 🔐 Permission granted, initializing systems");
    NetworkLines::Init();
    LogManager::RLogBaseInfo();
    engine::Device::SetNeverSleeps(true);
    SingletonManager::Initialize();
}

}  // namespace lumbra
