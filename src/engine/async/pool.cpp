#include "engine/async/pool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <pthread.h>

#include "engine/async/routine.h"
#include "engine/loop/console.h"
#include "engine/loop/loop.h"

namespace engine {
namespace {

struct Job {
    base::Callback<void()> work;
    base::Callback<void()> done;
    Pool::Kind kind = Pool::Kind::Any;
    BackgroundWork pending;
};

/// Jobs block on the disk as much as they compute, yet four threads keep up with the network on any number of cores.
/// More only meet in the kernel while they make files in one folder: with fifteen, a third of the process's time went
/// into spinning on a lock while ext4 looked for a free inode, and on two cores twelve threads needed a third more
/// processor time for small files than four.
constexpr size_t kThreadLimit = 4;

/// Threads are started as the work asks for them, up to a limit.
class Workers {
public:
    ~Workers() { Stop(); }

    void Add(Job job) {
        const std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
        // Behind a job that waits for its turn, the wake-up is owed until the turn comes.
        IsNextFree() ? Offer() : static_cast<void>(++_owedWakes);
    }

    void Stop() {
        std::unique_lock lock(_mutex);
        _isStopping = true;
        auto threads = std::exchange(_threads, {});
        lock.unlock();
        _changed.notify_all();
        for (std::thread& thread : threads) thread.join();

        lock.lock();
        const auto dropped = std::exchange(_jobs, {});
        _owedWakes = 0;
        _isStopping = false;
        lock.unlock();
    }

private:
    void Serve() {
        // Named, since a thread otherwise takes the name of whichever thread started it, such as the network thread.
        pthread_setname_np(pthread_self(), "pool");
        while (std::optional<Job> job = Take()) {
            Guarded(job->work);
            if (job->kind == Pool::Kind::InTurn) {
                // This thread takes the next turn itself, unless another job comes first.
                const std::lock_guard lock(_mutex);
                _isTurnTaken = false;
            }
            Loop::Post([work = std::move(job->work), done = std::move(job->done)] { done(); });
        }
    }

    std::optional<Job> Take() {
        std::unique_lock lock(_mutex);
        ++_idle;
        while (!_isStopping && !IsNextFree()) {
            // Behind a turn, this thread may have used up the wake-up meant for a job after it: one is owed.
            if (!_jobs.empty()) ++_owedWakes;
            _changed.wait(lock);
        }
        --_idle;
        if (_isStopping) return std::nullopt;
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        if (job.kind == Pool::Kind::InTurn) _isTurnTaken = true;
        _owedWakes = std::min(_owedWakes, _jobs.size());
        if (_owedWakes > 0 && IsNextFree()) {
            --_owedWakes;
            Offer();
        }
        return job;
    }

    /// Whether the next job may start now. Under the lock.
    [[nodiscard]] bool IsNextFree() const {
        return !_jobs.empty() && (_jobs.front().kind != Pool::Kind::InTurn || !_isTurnTaken);
    }

    /// Wakes a thread for the next job, or starts one. Under the lock.
    void Offer() {
        if (_jobs.size() > _idle && _threads.size() < kThreadLimit && !_isStopping) {
            _threads.emplace_back([this] { Serve(); });
        }
        _changed.notify_one();
    }

    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<Job> _jobs;
    std::vector<std::thread> _threads;
    size_t _idle = 0;
    size_t _owedWakes = 0;
    bool _isTurnTaken = false;
    bool _isStopping = false;
};

Workers workers;

}  // namespace

void Pool::Submit(base::Callback<void()> job, base::Callback<void()> done, Kind kind) {
    workers.Add({std::move(job), std::move(done), kind});
}

void Pool::Stop() { workers.Stop(); }

void detail::PoolWait::await_suspend(std::coroutine_handle<> waiter) {
    Pool::Submit(std::move(job), [waker = Waker(waiter)] { waker.ResumeNow(); }, kind);
}

}  // namespace engine
