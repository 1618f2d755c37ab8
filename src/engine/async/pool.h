#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

#include "base/callback.h"
#include "engine/async/task.h"

namespace engine {

/// The worker threads, for hashing, file work and parsing. Jobs start in the order of their submission, but for those
/// that wait for their turn.
class Pool {
public:
    /// How a job runs beside the others.
    enum class Kind {
        Any,
        /// One at a time with the other jobs of this kind, in their order; other jobs pass those that wait. For the
        /// writes of small files: several threads making files in one folder at once mostly meet in the kernel, at the
        /// locks of the folder and of its free inodes.
        InTurn,
    };

    /// Runs `job` on a worker, and then `done` on the main thread, where both are also freed. The `done` of a job in
    /// turn may wait for the work of up to three jobs in turn after it, and comes with theirs in one frame, so a job in
    /// turn must not wait for the main thread. An error of the job goes to the console. At shut-down, running jobs
    /// finish and the rest are dropped. Any thread.
    static void Submit(base::Callback<void()> job, base::Callback<void()> done = nullptr, Kind kind = Kind::Any);

private:
    friend class Engine;
    static void Stop();
};

namespace detail {

/// Submits its job, which keeps its own result and error, and resumes the waiter on the main thread when it is done.
struct PoolWait : std::suspend_always {
    void await_suspend(std::coroutine_handle<> waiter);

    base::Callback<void()> job;
    Pool::Kind kind = Pool::Kind::Any;
};

}  // namespace detail

/// Runs `work` on a worker and goes on, on the main thread, with its result or its error.
/// The work runs to its end even if the waiting routine is stopped, so it must own whatever it uses.
template <class Work, class Result = std::invoke_result_t<Work&>>
Task<Result> RunOnPool(Work work, Pool::Kind kind = Pool::Kind::Any) {
    struct Outcome {
        std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>> result;
        std::exception_ptr error;
    };
    const auto outcome = std::make_shared<Outcome>();
    base::Callback<void()> job = [outcome, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
            } else {
                outcome->result.emplace(work());
            }
        } catch (...) {
            outcome->error = std::current_exception();
        }
    };
    co_await detail::PoolWait{.job = std::move(job), .kind = kind};
    if (outcome->error) std::rethrow_exception(outcome->error);
    if constexpr (std::is_void_v<Result>) {
        co_return;
    } else {
        co_return std::move(*outcome->result);
    }
}

}  // namespace engine
