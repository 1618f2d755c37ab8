#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/callback.h"
#include "engine/async/future.h"
#include "engine/engine.h"
#include "engine/loop/console.h"
#include "support/base/temp_folder.h"

namespace support {

/// An engine on the manual clock, with empty built-in and data folders, whose loop the test steps by hand.
/// An exception that reaches the console fails the test, unless the test takes it with `TakeExceptions`.
class EngineTest : public testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    /// Runs frames, each a display tick after the last.
    static void Step(int frames = 1);
    /// Lets exactly `seconds` pass, in frames of at most a tick. It does not wait for transfers or pool jobs.
    static void Advance(double seconds);
    /// Runs frames until `condition` holds, and throws if it never does. The clock races ahead while nothing else
    /// happens, but crawls while a transfer or a pool job is out, so no time-out fires just because the machine is
    /// busy.
    static void RunUntil(const base::Callback<bool()>& condition);
    /// Runs frames, with the clock standing still, until no transfer, pool job or posted work is left.
    static void Settle();

    /// Runs `task` to its end, as `RunUntil` does, and gives its result or throws its error.
    template <class T>
    static T Await(engine::Task<T> task) {
        return Await(engine::Spawn(std::move(task)));
    }

    template <class T>
    static T Await(engine::Future<T> future) {
        RunUntil([&future] { return future.IsDone(); });
        return future.Result();
    }

    /// Shuts the engine down as a quit does, and starts it again on the same folders.
    void Restart();
    void ShutDown() { _engine.reset(); }

    /// Every console message so far, or those of one type, one after the other.
    [[nodiscard]] std::string ConsoleText(std::optional<engine::LogType> type = std::nullopt) const;
    [[nodiscard]] bool ConsoleHas(std::string_view part) const { return ConsoleText().find(part) != std::string::npos; }
    std::vector<std::string> TakeExceptions();

    TempFolder builtin;
    TempFolder data;
    /// What would have opened in a browser.
    std::vector<std::string> openedUrls;

private:
    void Record(engine::LogType type, std::string_view text);

    mutable std::mutex _consoleMutex;
    std::vector<std::pair<engine::LogType, std::string>> _console;
    std::vector<std::string> _exceptions;
    std::optional<engine::Engine> _engine;
};

}  // namespace support
