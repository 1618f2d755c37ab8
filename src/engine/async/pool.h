#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

#include "base/callback.h"
#include "engine/async/task.h"

namespace engine {

/// The worker threads, for hashing, file work and parsing. Jobs start in the order of their submission.
class Pool {
public:
    /// Runs `job` on a worker, and then `done` on the main thread, where both are also freed. An error of the job goes
    /// to the console. At shut-down, running jobs finish and the rest are dropped. Any thread.
    static void Submit(base::Callback<void()> job, base::Callback<void()> done = nullptr);

private:
    friend class Engine;
    static void Stop();
};

namespace detail {

struct PoolWait : std::suspend_always {
    void await_suspend(std::coroutine_handle<> waiter);
    void await_resume() const;

    base::Callback<void()> job;
    std::shared_ptr<std::exception_ptr> error = std::make_shared<std::exception_ptr>();
};

}  // namespace detail

/// Runs `work` on a worker and goes on, on the main thread, with its result or its error.
/// The work runs to its end even if the waiting routine is stopped, so it must own whatever it uses.
template <class Work, class Result = std::invoke_result_t<Work&>>
Task<Result> RunOnPool(Work work) {
    if constexpr (std::is_void_v<Result>) {
        co_await detail::PoolWait{.job = std::move(work)};
    } else {
        const auto result = std::make_shared<std::optional<Result>>();
        co_await detail::PoolWait{.job = [result, work = std::move(work)]() mutable { result->emplace(work()); }};
        co_return std::move(**result);
    }
}

}  // namespace engine
