/*
 * Sends each message two ways: at once to the sink or the standard error stream, and, while there
 * are listeners, to them on the main thread. Messages from other threads wait in a queue that
 * `DeliverPending` empties. Printing and queueing have a mutex each, so a slow sink does not hold
 * up the queue.
 */
#include "engine/loop/console.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "base/exception.h"
#include "engine/application.h"
#include "engine/loop/loop.h"

namespace engine {
namespace {

constexpr size_t kMaxUnprinted = 16 * 1024;

struct Message {
    std::string condition;
    std::string stack;
    LogType type;
};

struct State {
    std::mutex sinkMutex;
    Console::Sink sink;
    /// Lines on their way to the standard error stream.
    std::string unprinted;

    std::mutex pendingMutex;
    std::vector<Message> pending;
    /// Refreshed every frame, so that other threads queue nothing that nobody would read.
    std::atomic<bool> hasListeners = true;

    base::Event<const std::string&, const std::string&, LogType> onMessage;
    bool isNotifying = false;
};

/// Never freed: threads may still write while the process ends.
State& GetState() {
    static auto* state = new State;
    return *state;
}

/// Needs the sink's mutex.
void PrintHeldLines(State& state) {
    std::fwrite(state.unprinted.data(), 1, state.unprinted.size(), stderr);
    state.unprinted.clear();
}

void Print(LogType type, std::string_view text) {
    State& state = GetState();
    const std::lock_guard lock(state.sinkMutex);
    // The sink runs under the mutex, which keeps its calls one at a time. It must not write to the
    // console itself, since this mutex cannot be locked twice by one thread.
    if (state.sink) return state.sink(type, text);
    state.unprinted.append(text) += '\n';
    // A system call for each line would be most of the cost of a busy log.
    const bool mayWait = type == LogType::Information && Application::IsPlaying();
    // A message that may not wait takes the held lines out with it, so the order of the log is
    // kept.
    if (!mayWait || state.unprinted.size() > kMaxUnprinted) PrintHeldLines(state);
}

void Notify(const Message& message) {
    State& state = GetState();
    // A listener that logs must not hear itself.
    if (std::exchange(state.isNotifying, true)) return;
    for (const auto& listener : state.onMessage.Snapshot()) {
        // An error in a listener comes back through `Write` while `isNotifying` is set: it is
        // printed, but no listener hears of it.
        Guarded([&] { listener(message.condition, message.stack, message.type); });
    }
    state.isNotifying = false;
}

}  // namespace

void Console::Exception(const std::exception& error) {
    Write(LogType::Exception, base::TypeNameOf(error) + ": " + error.what(), base::StackTextOf(error));
}

void Console::Assert(bool condition, std::string_view text) {
    if (!condition) Write(LogType::Assert, text, base::CallStack::Capture(1).Text());
}

void Console::Write(LogType type, std::string_view text, std::string_view stack) {
    if (stack.empty()) {
        Print(type, text);
    } else {
        Print(type, std::string(text).append("\n").append(stack));
    }

    State& state = GetState();
    if (Loop::IsMainThread()) {
        if (!state.onMessage.IsEmpty()) Notify({std::string(text), std::string(stack), type});
    } else if (state.hasListeners) {
        const std::lock_guard lock(state.pendingMutex);
        state.pending.push_back({std::string(text), std::string(stack), type});
    }
}

void Console::Flush() {
    State& state = GetState();
    const std::lock_guard lock(state.sinkMutex);
    PrintHeldLines(state);
}

void Console::SetSink(Sink sink) {
    State& state = GetState();
    const std::lock_guard lock(state.sinkMutex);
    state.sink = std::move(sink);
}

base::Event<const std::string&, const std::string&, LogType>& Console::OnMessage() {
    // Set at once, so that messages which other threads write before the next frame are already
    // queued for the new listener.
    GetState().hasListeners = true;
    return GetState().onMessage;
}

void Console::DeliverPending() {
    if (Loop::IsDisplayTick()) Flush();
    State& state = GetState();
    state.hasListeners = !state.onMessage.IsEmpty();
    std::vector<Message> messages;
    {
        const std::lock_guard lock(state.pendingMutex);
        // Swapped out, so that listeners run without the lock and other threads can go on
        // queueing. What they add now is delivered in the next frame.
        messages.swap(state.pending);
    }
    for (const Message& message : messages) Notify(message);
}

void ReportCurrentException() {
    try {
        // Throwing again is how the type is recovered. It needs an exception in progress: without
        // one, the process terminates.
        throw;
    } catch (const std::exception& error) {
        Console::Exception(error);
    } catch (...) {
        Console::Write(LogType::Exception, "An error of an unknown type was thrown.");
    }
}

}  // namespace engine
