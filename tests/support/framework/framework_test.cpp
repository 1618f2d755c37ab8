/*
 * Adds the framework's types, a persistent object of services and readers of the structured log to
 * the engine fixture. The constructor registers the types before it adds the services, and a
 * restart only adds the services anew. The log readers all go through `LogEntries`, which parses
 * the files in the data folder on each call.
 */
#include "support/framework/framework_test.h"

#include <sstream>

#include "base/files/files.h"
#include "base/json.h"
#include "engine/scene/scenes.h"
#include "framework/log/zorv_log.h"
#include "framework/net/hfr.h"
#include "framework/register_types.h"
#include "framework/timing/invocation.h"
#include "framework/timing/process.h"
#include "framework/timing/run_on_main_thread.h"

namespace support {

using lumbra::ZORVLog;

FrameworkTest::FrameworkTest() {
    lumbra::RegisterFrameworkTypes();
    AddServices();
}

FrameworkTest::~FrameworkTest() {
    ShutDown();
    // What is destroyed with the engine may log, and so begin a session that would outlive the data folder.
    ZORVLog::Shutdown();
}

void FrameworkTest::Restart() {
    EngineTest::Restart();
    AddServices();
}

std::vector<base::Json> FrameworkTest::LogEntries(std::string_view eventName) const {
    // Entries still waiting to be written would otherwise be missing from the files read below.
    ZORVLog::Flush();
    std::vector<base::Json> entries;
    const std::string folder = data.Path() + "/log";
    if (!base::FolderExists(folder)) return entries;
    for (const std::string& file : base::ListFiles(folder)) {
        std::istringstream text(base::ReadFile(file));
        // Skips white space before testing for the end, because a file's last line break would
        // otherwise lead to parsing an empty rest.
        for (base::Json entry; !(text >> std::ws).eof();) {
            text >> entry;
            if (eventName.empty() || entry.at("event_name").get<std::string>() == eventName) entries.push_back(entry);
        }
    }
    return entries;
}

std::vector<std::string> FrameworkTest::LogEvents() const {
    std::vector<std::string> events;
    for (const base::Json& entry : LogEntries()) events.push_back(entry.at("event_name"));
    return events;
}

int FrameworkTest::LogCount(std::string_view eventName) const { return static_cast<int>(LogEntries(eventName).size()); }

void FrameworkTest::AddServices() {
    services = engine::SceneObject::Create("DontDestroy");
    // Without this, a test that loads another scene would lose its services.
    engine::Scenes::KeepAcrossLoads(*services);
    services->AddComponent<lumbra::Invocation>();
    services->AddComponent<lumbra::Process>();
    services->AddComponent<lumbra::RunOnMainThread>();
    services->AddComponent<lumbra::HFR>();
}

}  // namespace support
