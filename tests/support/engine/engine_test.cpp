/*
 * Runs an engine on a clock that moves only as the test's frames move it. The constructor takes
 * over the console, the network and the opening of links before it starts the engine, so its first
 * messages are caught as well. Messages are kept under a mutex, and exceptions that no test took
 * become failures at the end.
 */
#include "support/engine/engine_test.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "base/exception.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/net/network.h"
#include "engine/platform/url_opener.h"

namespace support {

using engine::Loop;
using engine::Time;

namespace {

// Counts from its own making. The 90 real seconds end a wait for work that hangs; the 900 manual
// ones end a wait that idle frames cannot fulfil.
class Deadline {
public:
    void Check() const {
        if (std::chrono::steady_clock::now() > _real || Time::Real() > _manual) {
            throw base::TimeoutError("What the test waits for did not happen.");
        }
    }

private:
    std::chrono::steady_clock::time_point _real = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    double _manual = Time::Real() + 900;
};

/// True when posted work is waiting. Gives other threads some three ticks of real time to post it.
bool AwaitWork() {
    for (int i = 0; i < 50 && Loop::IsAwaitingBackgroundWork(); ++i) {
        if (Loop::WaitForWork(0.001)) return true;
    }
    return Loop::WaitForWork(0);
}

}  // namespace

EngineTest::EngineTest() {
    engine::Console::SetSink([this](engine::LogType type, std::string_view text) { Record(type, text); });
    engine::net::Network::SetLoopbackOnly(true);
    engine::UrlOpener::Replace([this](const std::string& url) { openedUrls.push_back(url); });
    Restart();
}

EngineTest::~EngineTest() {
    // The engine goes first, while the sink is still set, so exceptions from the shutdown count
    // too.
    ShutDown();
    engine::UrlOpener::Replace(nullptr);
    engine::Console::SetSink(nullptr);
    for (const std::string& exception : _exceptions) ADD_FAILURE() << "Uncaught: " << exception;
    if (HasFailure()) {
        const std::string text = ConsoleText();
        // Prints the last 4000 characters; the minimum keeps the start inside a shorter text.
        std::printf("The console ended with:\n%s", text.c_str() + text.size() - std::min<size_t>(text.size(), 4000));
    }
}

void EngineTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Time::AdvanceManualClock(Loop::kTick);
        Loop::RunFrame();
    }
}

void EngineTest::Advance(double seconds) {
    // Repeated subtraction leaves rounding errors, and without the margin such a rest could cost
    // an extra frame.
    for (double left = seconds; left > 1e-9; left -= Loop::kTick) {
        Time::AdvanceManualClock(std::min(left, Loop::kTick));
        Loop::RunFrame();
    }
}

void EngineTest::RunUntil(const base::Callback<bool()>& condition) {
    const Deadline deadline;
    while (!condition()) {
        deadline.Check();
        // When work is waiting, its frame runs at the time already reached.
        if (!AwaitWork()) Time::AdvanceManualClock(Loop::kTick);
        Loop::RunFrame();
    }
}

void EngineTest::Settle() {
    const Deadline deadline;
    while (Loop::IsAwaitingBackgroundWork() || Loop::WaitForWork(0)) {
        deadline.Check();
        if (AwaitWork()) Loop::RunFrame();
    }
}

void EngineTest::Restart() {
    // The old engine is destroyed before the new one is made, so two never share the folders.
    _engine.emplace(
        engine::EngineOptions{.builtinFolder = builtin.Path(), .dataFolder = data.Path(), .manualClock = true});
}

std::string EngineTest::ConsoleText(std::optional<engine::LogType> type) const {
    const std::lock_guard lock(_consoleMutex);
    std::string all;
    for (const auto& [itsType, text] : _console) {
        if (!type || type == itsType) all += text + "\n";
    }
    return all;
}

std::vector<std::string> EngineTest::TakeExceptions() {
    const std::lock_guard lock(_consoleMutex);
    return std::exchange(_exceptions, {});
}

void EngineTest::Record(engine::LogType type, std::string_view text) {
    const std::lock_guard lock(_consoleMutex);
    _console.emplace_back(type, text);
    if (type == engine::LogType::Exception) _exceptions.emplace_back(text);
}

}  // namespace support
