/*
 * Runs through the logging calls with made-up data, grouped into one function for each kind of
 * call. OnStart sets up the logger and then calls the groups in turn. Later callbacks record
 * pausing, resuming and destruction, and the last of them flushes the log.
 */
#include "framework/log/zorv_logger_example.h"

#include "base/exception.h"
#include "base/time/date_time.h"
#include "engine/loop/time.h"
#include "engine/platform/device.h"
#include "engine/scene/scenes.h"
#include "engine/scene/transform.h"
#include "framework/log/zorv_debug.h"

namespace lumbra::ZORVLogger {
namespace {

// An empty handle gives an empty name, so callers need no check of their own.
std::string NameOf(const base::Handle<engine::Scene>& scene) { return scene ? scene->Name() : ""; }

void ShowLevels() {
    ZORVLog::LogDebug("Player_Debug");
    ZORVLog::Info("Player_Login");
    ZORVLog::Warning("Memory_Warning");
    ZORVLog::Error("Connection_Lost");
    ZORVLog::Message("Game started successfully", LogLevel::Info);
}

void ShowProperties() {
    ZORVLog::Info("Player_Login", {{"player_id", "12345"}, {"level", 10}, {"is_vip", true}});
    // Declared with its type, because a bare {"sword", "shield"} has none of its own for the
    // property to take.
    const std::vector<std::string> items{"sword", "shield"};
    ZORVLog::Info("Level_Complete", {{"level_id", 5}, {"score", 9850}, {"time_taken", 125.5F}, {"items", items}});
}

void ShowPerformance() {
    ZORVLog::Performance("Scene_Load", 1250.5F, {{"scene_name", "MainMenu"}});
    const float frameTime = engine::Time::Delta();
    // The frame time is in seconds: 0.02 gives 20 milliseconds and 50 frames per second.
    ZORVLog::Performance("Frame_Rate", frameTime * 1000, {{"fps", 1 / frameTime}});
}

void ShowException() {
    try {
        throw base::InvalidOperationError("This is a test exception");
    } catch (const base::Exception& error) {
        ZORVLog::Exception(error, {{"scene", NameOf(engine::Scenes::Active())}});
    }
}

void ShowNetworkRequests() {
    ZORVLog::NetworkRequest("https://api.example/player", "GET", 200, 145.3F, {{"response_size", 2048}});
    ZORVLog::NetworkRequest("https://api.example/purchase", "POST", 500, 3000, {{"retry_count", 3}});
}

void ShowFacade(const engine::Object* context) {
    ZORVDebug::Log("A plain message");
    ZORVDebug::LogWarning("A warning about an object", context);
    ZORVDebug::LogError("An error");
    ZORVDebug::LogFormat("Player {0} reached level {1}", "Ada", 10);
    ZORVDebug::LogIf(true, "A message on a condition");
    // The condition holds on every platform but Android, so the assertion can fail only there.
    ZORVDebug::Assert(engine::Device::Platform() != engine::PlatformKind::Android, "Not expected on Android");
}

void ShowGameEvents() {
    ZORVLog::Info("Shop_Purchase", {{"item_id", "sword_001"}, {"price", 100}, {"currency", "gold"}});
    ZORVLog::Info("Battle_Start", {{"battle_type", "boss"}, {"enemy_level", 15}});
    // A property's value can itself be a set of properties, which nests the rewards inside the
    // quest's entry.
    const LogProperties rewards{{"exp", 500}, {"gold", 200}};
    ZORVLog::Info("Quest_Complete", {{"quest_id", "main_001"}, {"rewards", rewards}});
    ZORVLog::Info("Resource_Change", {{"resource_type", "gold"}, {"change", -100}, {"reason", "shop_purchase"}});
}

}  // namespace

void ZORVLoggerExample::OnStart() {
    // Comes before the groups, so that their entries meet a logger that is already set up.
    ZORVLog::Initialize({}, LogLevel::Debug);
    ShowLevels();
    ShowProperties();
    ShowPerformance();
    ShowException();
    ShowNetworkRequests();
    ShowFacade(this);
    ShowGameEvents();
}

void ZORVLoggerExample::OnPause(bool paused) {
    // Both directions share one entry name; the event property tells them apart.
    ZORVLog::Info("App_Lifecycle", {{"event", paused ? "pause" : "resume"}, {"timestamp", base::DateTime::UtcNow()}});
}

void ZORVLoggerExample::OnDestroy() {
    const size_t count = engine::Scenes::FindComponents<engine::Transform>().size();
    ZORVLog::Info("Scene_Unload", {{"scene_name", NameOf(Owner().GetScene())}, {"objects_count", count}});
    // Comes last, so that the entry just queued is covered too.
    ZORVLog::Flush();
}

}  // namespace lumbra::ZORVLogger
