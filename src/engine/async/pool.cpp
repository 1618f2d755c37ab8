#include "engine/async/pool.h"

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
    /// Its place among all jobs submitted.
    uint64_t number = 0;
};

/// Jobs block on the disk as much as they compute, yet four threads keep up with the network on any number of cores.
/// More only meet in the kernel while they make files in one folder: with fifteen, a third of the process's time went
/// into spinning on a lock while ext4 looked for a free inode, and on two cores twelve threads needed a third more
/// processor time for small files than four.
constexpr size_t kThreadLimit = 4;
/// The ends of jobs in turn that follow each other reach the main thread together, up to this many, so that it wakes
/// for them once: a file ends in a job in turn, and waking the main thread for each cost more than the work of its end.
/// An end so waits for at most three jobs in turn after it. With eight, the downloads' queues waited too long behind
/// the ends for their next requests.
constexpr size_t kEndedAtMost = 4;

/// Threads are started as the work asks for them, up to a limit. Each job that may start has a thread coming for it:
/// one woken or started when it came, the one whose turn ends, for the next job in turn, or at the limit one that ends
/// its job.
class Workers {
public:
    ~Workers() { Stop(); }

    void Add(Job job) {
        const std::lock_guard lock(_mutex);
        job.number = _submitted++;
        const bool isInTurn = job.kind == Pool::Kind::InTurn;
        (isInTurn ? _turns : _jobs).push_back(std::move(job));
        if (!isInTurn || (_turns.size() == 1 && !_isTurnTaken)) Offer();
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
        const auto droppedTurns = std::exchange(_turns, {});
        _isStopping = false;
        lock.unlock();
    }

private:
    void Serve() {
        // Named, since a thread otherwise takes the name of whichever thread started it, such as the network thread.
        pthread_setname_np(pthread_self(), "pool");
        std::vector<Job> ended;
        std::optional<Job> job = Take();
        while (job) {
            Guarded(job->work);
            const bool isInTurn = job->kind == Pool::Kind::InTurn;
            ended.push_back(std::move(*job));
            job = isInTurn && ended.size() < kEndedAtMost ? KeepTurn() : std::nullopt;
            if (job) continue;
            Post(ended);
            // Only once its ends are posted, so that those of the next turns come after them.
            if (isInTurn) EndTurn();
            job = Take();
        }
    }

    /// Hands the ended jobs to the main thread, for their `done`, in one piece of work.
    static void Post(std::vector<Job>& ended) {
        Loop::Post([ended = std::exchange(ended, {})] {
            for (const Job& job : ended) Guarded(job.done);
        });
    }

    /// The next job in turn, for the thread whose turn ends, when it is the oldest that may start: the turn then stays
    /// with that thread.
    std::optional<Job> KeepTurn() {
        const std::lock_guard lock(_mutex);
        if (_isStopping || _turns.empty() || (!_jobs.empty() && _jobs.front().number < _turns.front().number)) {
            return std::nullopt;
        }
        Job job = std::move(_turns.front());
        _turns.pop_front();
        return job;
    }

    void EndTurn() {
        const std::lock_guard lock(_mutex);
        _isTurnTaken = false;
    }

    std::optional<Job> Take() {
        std::unique_lock lock(_mutex);
        ++_idle;
        _changed.wait(lock, [this] { return _isStopping || Startable() > 0; });
        --_idle;
        if (_isStopping) return std::nullopt;
        // The older of the two that may start.
        const bool isTurnNext = IsTurnFree() && (_jobs.empty() || _turns.front().number < _jobs.front().number);
        std::deque<Job>& queue = isTurnNext ? _turns : _jobs;
        Job job = std::move(queue.front());
        queue.pop_front();
        if (isTurnNext) _isTurnTaken = true;
        return job;
    }

    /// Under the lock, as are the rest.
    [[nodiscard]] bool IsTurnFree() const { return !_turns.empty() && !_isTurnTaken; }

    [[nodiscard]] size_t Startable() const { return _jobs.size() + (IsTurnFree() ? 1 : 0); }

    /// Wakes a thread for a job that may start, or starts one.
    void Offer() {
        if (Startable() > _idle && _threads.size() < kThreadLimit && !_isStopping) {
            _threads.emplace_back([this] { Serve(); });
        }
        _changed.notify_one();
    }

    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<Job> _jobs;
    /// Those that wait for their turn, which other jobs pass.
    std::deque<Job> _turns;
    std::vector<std::thread> _threads;
    uint64_t _submitted = 0;
    size_t _idle = 0;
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
