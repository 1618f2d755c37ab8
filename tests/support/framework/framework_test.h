#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/json_fwd.h"
#include "engine/scene/scene_object.h"
#include "support/engine/engine_test.h"

namespace support {

/// An engine with the framework's types registered and its service components in place. The structured log goes to
/// the data folder as ever, and its lines are in `ConsoleText` as soon as they are logged.
class FrameworkTest : public EngineTest {
protected:
    FrameworkTest();
    ~FrameworkTest() override;

    /// Like the engine's, with new services.
    void Restart();

    /// The entries of the daily files, oldest first; with an event name, only those of that event.
    /// To look into them, include "base/json.h".
    [[nodiscard]] std::vector<base::Json> LogEntries(std::string_view eventName = {}) const;
    [[nodiscard]] std::vector<std::string> LogEvents() const;
    [[nodiscard]] int LogCount(std::string_view eventName) const;

    /// The persistent object "DontDestroy", with `Invocation`, `Process`, `RunOnMainThread` and `HFR`.
    base::Handle<engine::SceneObject> services;

private:
    void AddServices();
};

}  // namespace support
