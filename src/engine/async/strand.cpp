/*
 * Runs started tasks step by step, and keeps each alive in a global list until it ends or is
 * stopped. A step sets the current strand, so that an awaiter can register its wait through
 * Suspend, and restores the outer one afterwards, since steps can nest.
 */
#include "engine/async/strand.h"

#include "base/exception.h"
#include "engine/loop/console.h"

namespace engine {
namespace {

/// Never freed, since hosts with static lifetime stop their routines while the process ends.
auto& strands = *new std::list<std::shared_ptr<Strand>>;
Strand* current = nullptr;

}  // namespace

std::shared_ptr<Strand> Strand::Create(Task<> task) {
    if (!task) throw base::ArgumentNullError("An empty task cannot be started.");
    auto strand = std::make_shared<Strand>();
    // The handle of the frame itself, so the first Resume begins the task; the no-op caller
    // returns control to Resume at its end.
    strand->_next = task.await_suspend(std::noop_coroutine());
    strand->_task = std::move(task);
    strand->_place = strands.insert(strands.end(), strand);
    return strand;
}

Strand& Strand::Current() {
    if (!current) throw base::InvalidOperationError("Only a started task can wait.");
    return *current;
}

void Strand::StopAll() {
    while (!strands.empty()) strands.back()->Stop();
}

uint64_t Strand::Suspend(std::coroutine_handle<> at) {
    _next = at;
    return ++_wait;
}

void Strand::Resume() {
    const auto self = shared_from_this();
    Strand* const outer = std::exchange(current, this);
    _isInStep = true;
    // Cleared before the step, so that no waker matches until the strand waits again.
    std::exchange(_next, {}).resume();
    _isInStep = false;
    current = outer;

    if (_task.await_ready()) {
        _isOver = true;
        Guarded([this] { _task.await_resume(); });
    }
    if (_isOver) End();
}

void Strand::Stop() {
    // Frames must not be freed under a running step, so Resume calls End after it.
    if (!std::exchange(_isOver, true) && !_isInStep) End();
}

void Strand::End() {
    // The list may hold the last other reference.
    const auto self = shared_from_this();
    strands.erase(_place);
    _task = {};
    for (const Waker& watcher : _watchers) watcher.Wake();
}

}  // namespace engine
