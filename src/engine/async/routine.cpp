/*
 * Ties the handles held by outside code to the strands that run the tasks. Both Waker and Routine
 * refer weakly to a strand, so they do nothing once it is gone, and a waker also keeps the number
 * of its wait, so a stale one cannot continue a later wait. Starting a task creates its strand and
 * runs the first step inside the call.
 */
#include "engine/async/routine.h"

#include "engine/async/strand.h"
#include "engine/loop/loop.h"

namespace engine {

Waker::Waker(std::coroutine_handle<> suspended)
    : _strand(Strand::Current().weak_from_this()), _wait(Strand::Current().Suspend(suspended)) {}

// Posts a copy, as this waker may be gone by then; ResumeNow checks again whether the wait still
// stands.
void Waker::Wake() const {
    if (!_strand.expired()) Loop::Post([waker = *this] { waker.ResumeNow(); });
}

void Waker::ResumeNow() const {
    if (IsWaiting()) _strand.lock()->Resume();
}

bool Waker::IsWaiting() const {
    const auto strand = _strand.lock();
    return strand && strand->IsWaiting(_wait);
}

bool Routine::IsRunning() const {
    const auto strand = _strand.lock();
    return strand && !strand->IsOver();
}

void Routine::Stop() const {
    if (const auto strand = _strand.lock()) strand->Stop();
}

// The strand exists here, since await_ready has just found it running.
void Routine::await_suspend(std::coroutine_handle<> waiter) const { _strand.lock()->WakeAtEnd(Waker(waiter)); }

Routine RoutineHost::Start(Task<> task) {
    // Sweeping only when the list would grow keeps a start cheap however many routines there are.
    if (_routines.size() == _routines.capacity()) {
        std::erase_if(_routines, [](const Routine& routine) { return !routine.IsRunning(); });
        // With four routines still running the room grows to eight; with one left of four, this
        // changes nothing.
        _routines.reserve(_routines.size() * 2);
    }
    const auto strand = Strand::Create(std::move(task));
    _routines.push_back(Routine(strand));
    // The first step may destroy this host.
    strand->Resume();
    return Routine(strand);
}

void RoutineHost::StopAll() {
    for (const Routine& routine : std::exchange(_routines, {})) routine.Stop();
}

Routine StartDetached(Task<> task) {
    const auto strand = Strand::Create(std::move(task));
    strand->Resume();
    return Routine(strand);
}

}  // namespace engine
