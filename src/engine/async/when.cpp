/*
 * Runs several tasks side by side as routines that share one group, which counts down the ends
 * still awaited. All of them are awaited for WhenAll, one for WhenAny, and a failure counts as an
 * end. The waiting frame owns the routines, so leaving it stops those still running.
 */
#include "engine/async/when.h"

#include "base/exception.h"
#include "engine/async/future.h"

namespace engine {
namespace {

struct Group {
    size_t awaited;
    size_t last = 0;
    std::exception_ptr firstError;
    Completion<> done;
};

Task<> RunMember(Task<> task, size_t index, std::shared_ptr<Group> group) {
    try {
        co_await task;
    } catch (...) {
        if (!group->firstError && !group->done.IsDone()) group->firstError = std::current_exception();
    }
    // Later ends must change neither the index nor the count, which would wrap below zero.
    if (group->done.IsDone()) co_return;
    group->last = index;
    if (--group->awaited == 0) group->done.SetResult();
}

/// Waits for `count` of the tasks and gives the index of the last of those.
Task<size_t> WaitFor(size_t count, std::vector<Task<>> tasks) {
    const auto group = std::make_shared<Group>(count);
    RoutineHost members;
    // If the first of three tasks ends at once in a race, the other two are never started.
    for (size_t i = 0; i < tasks.size() && !group->done.IsDone(); ++i) {
        members.Start(RunMember(std::move(tasks[i]), i, group));
    }
    co_await group->done.GetFuture();
    if (group->firstError) std::rethrow_exception(group->firstError);
    co_return group->last;
}

}  // namespace

Task<> WhenAll(std::vector<Task<>> tasks) {
    const size_t count = tasks.size();
    if (count > 0) co_await WaitFor(count, std::move(tasks));
}

Task<size_t> WhenAny(std::vector<Task<>> tasks) {
    // Thrown by the call itself, not at the await, since this function is no coroutine.
    if (tasks.empty()) throw base::ArgumentError("There is nothing to wait for.");
    return WaitFor(1, std::move(tasks));
}

}  // namespace engine
