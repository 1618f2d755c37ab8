/*
 * Fills the reflection table and links file clean-up to the log. The entry point enters the
 * engine's types, then the settings types, then the components, and last hands the base library a
 * callback. When the base library removes an entry of the wrong kind, that callback posts a
 * warning to the main loop.
 */
#include "framework/register_types.h"

#include "base/files/guard.h"
#include "base/reflection/type_builder.h"
#include "base/text/format.h"
#include "engine/loop/loop.h"
#include "engine/register_types.h"
#include "framework/empty.h"
#include "framework/log/zorv_log.h"
#include "framework/log/zorv_logger_example.h"
#include "framework/net/hfr.h"
#include "framework/runtime_configuration.h"
#include "framework/timing/invocation.h"
#include "framework/timing/process.h"
#include "framework/timing/run_on_main_thread.h"
#include "framework/ui/empty_raycast.h"
#include "framework/ui/ui_fit.h"

namespace lumbra {
namespace {

void RegisterConfiguration() {
    using Framework::RuntimeConfiguration;
    // Entry is a template, so each of its three instances needs a name of its own here.
    base::Register<RuntimeConfiguration::BoolVal>("Framework.RuntimeConfiguration.BoolVal");
    base::Register<RuntimeConfiguration::IntVal>("Framework.RuntimeConfiguration.IntVal");
    base::Register<RuntimeConfiguration::StringVal>("Framework.RuntimeConfiguration.StringVal");
    base::Register<RuntimeConfiguration>("Framework.RuntimeConfiguration");
}

void RegisterComponents() {
    // The names follow the namespaces inside lumbra, joined by dots: Framework::UI::EmptyRaycast
    // becomes Framework.UI.EmptyRaycast, while UIFit, which has no inner namespace, stays bare.
    base::Register<Invocation>("Invocation");
    base::Register<Process>("Process");
    base::Register<RunOnMainThread>("RunOnMainThread");
    base::Register<HFR>("HFR");
    base::Register<Framework::Empty>("Framework.Empty");
    base::Register<ZORVLogger::ZORVLoggerExample>("ZORVLogger.ZORVLoggerExample");
    base::Register<UIFit>("UIFit");
    base::Register<Framework::UI::EmptyRaycast>("Framework.UI.EmptyRaycast");
}

/// So that a user who finds a file fetched again is told why. The line is written from the main thread: the thread that
/// found the entry may be the log's own, making its folder or opening its file.
void LogClearedEntry(const std::string& path, std::string_view found, std::string_view wanted) {
    // The posted job runs after this call has returned, so it owns copies: the two views may point
    // at text that is gone by then.
    engine::Loop::Post([path, found = std::string(found), wanted = std::string(wanted)] {
        ZORVLog::Warning("DataFolder_EntryCleared",
                         {{"message", base::Concat("[DataFolder] ⚠️ ", found, " stood where ", wanted,
                                                   " belongs and was removed, so it counts as missing: ", path)},
                          {"path", path},
                          {"found", found}});
    });
}

}  // namespace

void RegisterFrameworkTypes() {
    engine::RegisterTypes();
    RegisterConfiguration();
    RegisterComponents();
    base::OnClearedEntry(&LogClearedEntry);
}

}  // namespace lumbra
