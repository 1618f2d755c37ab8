/*
 * Keeps the frame clocks, which `BeginFrame` moves on from a single reading of `Real`, so that
 * they agree and stand still until the next frame. `Real` reads either the steady clock or the
 * manual time.
 */
#include "engine/loop/time.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace engine {
namespace {

struct FrameClocks {
    double scaled = 0;
    double unscaled = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
};

FrameClocks clocks;
std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
bool isManual = false;
// Atomic, because any thread may call `Real`.
std::atomic<double> manualTime = 0;
std::atomic<int64_t> frameCount = 0;

}  // namespace

double Time::Scaled() { return clocks.scaled; }

double Time::Unscaled() { return clocks.unscaled; }

double Time::Real() {
    if (isManual) return manualTime;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

float Time::Delta() { return clocks.delta; }

float Time::UnscaledDelta() { return clocks.unscaledDelta; }

int64_t Time::FrameCount() { return frameCount.load(std::memory_order_relaxed); }

float Time::Scale() { return clocks.scale; }

// A negative scale becomes 0, which stops game time.
void Time::SetScale(float scale) { clocks.scale = std::max(0.0f, scale); }

bool Time::IsManual() { return isManual; }

void Time::AdvanceManualClock(double seconds) { manualTime += seconds; }

void Time::Start(bool manual) {
    clocks = {};
    start = std::chrono::steady_clock::now();
    isManual = manual;
    manualTime = 0;
    frameCount = 0;
}

void Time::BeginFrame() {
    const double now = Real();
    const double passed = now - clocks.unscaled;
    clocks.unscaled = now;
    // The scale applies only to the time just passed, so a new one leaves the game time reached so
    // far alone. At scale 0.5, 0.02 seconds add 0.01.
    clocks.scaled += passed * clocks.scale;
    clocks.unscaledDelta = static_cast<float>(passed);
    clocks.delta = static_cast<float>(passed * clocks.scale);
    frameCount.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
