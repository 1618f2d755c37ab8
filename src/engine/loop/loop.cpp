#include "engine/loop/loop.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/application.h"
#include "engine/async/scheduler.h"
#include "engine/loop/console.h"
#include "engine/loop/time.h"

namespace engine {
namespace {

using Step = base::Callback<void()>;

/// Lists that the frames use again instead of making their own: a list is taken for each use in progress, since a
/// step may run a frame of its own, and given back empty with its room. Main thread only.
class SpareLists {
public:
    std::vector<Step> Take() {
        if (_spare.empty()) return {};
        std::vector<Step> list = std::move(_spare.back());
        _spare.pop_back();
        return list;
    }

    void GiveBack(std::vector<Step> list) {
        list.clear();
        _spare.push_back(std::move(list));
    }

private:
    std::vector<std::vector<Step>> _spare;
};

struct Inbox {
    std::mutex mutex;
    std::condition_variable filled;
    std::vector<Step> work;

    /// Leaves `empty` in its place, so that the threads that post fill a list that has room already.
    std::vector<Step> Take(std::vector<Step> empty = {}) {
        const std::lock_guard lock(mutex);
        return std::exchange(work, std::move(empty));
    }
};

Inbox inbox;
SpareLists spareLists;
std::array<base::Event<>, static_cast<size_t>(Phase::Cleanup) + 1> phases;
std::atomic<std::thread::id> mainThread = std::this_thread::get_id();
std::atomic<int> backgroundWork = 0;
double nextTick = 0;
int64_t physicsSteps = 0;
bool isDisplayTick = false;

void RunPhase(Phase phase) {
    std::vector<Step> handlers = spareLists.Take();
    Loop::On(phase).SnapshotInto(handlers);
    for (const auto& handler : handlers) Guarded(handler);
    spareLists.GiveBack(std::move(handlers));
}

/// Runs the fixed phase once for each physics step that game time has passed, but does not chase a long stall.
void RunPhysicsSteps() {
    constexpr int64_t kMostInOneFrame = 16;
    const auto reached = static_cast<int64_t>(Time::Scaled() / Time::FixedDelta());
    const int64_t due = reached - std::exchange(physicsSteps, reached);
    for (int64_t step = 0; step < std::min(due, kMostInOneFrame); ++step) RunPhase(Phase::Physics);
}

void NoteTick() {
    const double now = Time::Unscaled();
    isDisplayTick = Time::IsManual() || now >= nextTick;
    if (isDisplayTick) nextTick = (std::floor(now / Loop::kTick) + 1) * Loop::kTick;
}

}  // namespace

base::Event<>& Loop::On(Phase phase) { return phases[static_cast<size_t>(phase)]; }

void Loop::Post(base::Callback<void()> work) {
    {
        const std::lock_guard lock(inbox.mutex);
        inbox.work.push_back(std::move(work));
    }
    inbox.filled.notify_one();
}

bool Loop::IsMainThread() { return std::this_thread::get_id() == mainThread.load(std::memory_order_relaxed); }

bool Loop::IsDisplayTick() { return isDisplayTick; }

void Loop::Run() {
    while (!Application::IsQuitRequested()) {
        WaitForWork(nextTick - Time::Real());
        RunFrame();
    }
}

void Loop::RunFrame() {
    // Taken first, so that nothing begun in this frame can also finish in it.
    auto posted = inbox.Take(spareLists.Take());
    Time::BeginFrame();
    NoteTick();
    Console::DeliverPending();

    RunPhase(Phase::Input);
    for (auto& work : posted) Guarded(std::exchange(work, nullptr));
    for (const Phase phase : {Phase::Continuations, Phase::Scenes, Phase::Start}) RunPhase(phase);
    RunPhysicsSteps();
    RunPhase(Phase::Update);
    scheduler::ResumeDue();
    for (const Phase phase : {Phase::Routines, Phase::LateUpdate, Phase::Layout}) RunPhase(phase);
    if (isDisplayTick) RunPhase(Phase::Draw);
    scheduler::ResumeEndOfFrame();
    RunPhase(Phase::EndOfFrame);
    RunPhase(Phase::Cleanup);
    spareLists.GiveBack(std::move(posted));
}

bool Loop::WaitForWork(double seconds) {
    std::unique_lock lock(inbox.mutex);
    const auto limit = std::chrono::ceil<std::chrono::microseconds>(std::chrono::duration<double>(seconds));
    const auto hasWork = [] { return !inbox.work.empty(); };
    return seconds > 0 ? inbox.filled.wait_for(lock, limit, hasWork) : hasWork();
}

bool Loop::IsAwaitingBackgroundWork() { return backgroundWork > 0; }

void Loop::Start() {
    mainThread = std::this_thread::get_id();
    nextTick = 0;
    physicsSteps = 0;
}

void Loop::Stop() {
    // Dropping one piece of work may post another.
    while (!inbox.Take().empty()) {
    }
    for (auto& phase : phases) phase.Clear();
}

BackgroundWork::BackgroundWork() { ++backgroundWork; }

BackgroundWork::~BackgroundWork() { --backgroundWork; }

}  // namespace engine
