#include "framework/timing/run_on_main_thread.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <tuple>

#include "base/reflection/type_builder.h"
#include "engine/loop/loop.h"
#include "framework/reuse/pools.h"

namespace lumbra {
namespace {

/// A piece of queued work.
class Runnable : public std::enable_shared_from_this<Runnable> {
public:
    virtual ~Runnable() = default;
    virtual void Invoke() = 0;
    /// Hands the wrapper back to its pool.
    virtual void Recycle() = 0;
    /// Lets go of the callback and its arguments.
    virtual void Reset() = 0;
};

/// The wrapper of one kind of callback, with the pool of that kind.
template <class... Parameters>
class RunnableWith final : public Runnable {
public:
    static std::shared_ptr<Runnable> Take(base::Callback<void(Parameters...)> action, Parameters... args) {
        const auto runnable = [] {
            const std::scoped_lock lock(_poolLock);
            return _pool.Get();
        }();
        runnable->_action = std::move(action);
        runnable->_args = {args...};
        return runnable;
    }

    void Invoke() override { std::apply(_action, _args); }

    void Recycle() override {
        const std::scoped_lock lock(_poolLock);
        _pool.Add(std::static_pointer_cast<RunnableWith>(shared_from_this()));
    }

    void Reset() override {
        _action = nullptr;
        _args = {};
    }

private:
    static inline std::mutex _poolLock;
    static inline NewPool<RunnableWith> _pool{RunOnMainThread::Capacity};

    base::Callback<void(Parameters...)> _action;
    std::tuple<std::remove_cvref_t<Parameters>...> _args;
};

using RunnableWithNoArgs = RunnableWith<>;
template <class T>
using RunnableWithT = RunnableWith<T>;
template <class T>
using RunnableWithTs = RunnableWith<const SharedArray<T>&>;

// The queue outlives its component, so that work handed over between two of them is not lost.
std::atomic<bool> created = false;
std::mutex runningLock;
std::deque<std::shared_ptr<Runnable>> running;

void Enqueue(std::shared_ptr<Runnable> runnable) {
    if (!created) throw base::InvalidOperationError("No RunOnMainThread component has been created yet.");
    {
        const std::scoped_lock lock(runningLock);
        running.push_back(std::move(runnable));
        if (running.size() > 1) return;
    }
    // The loop may be asleep until its next tick.
    engine::Loop::Post([] {});
}

std::shared_ptr<Runnable> Dequeue() {
    const std::scoped_lock lock(runningLock);
    if (running.empty()) return nullptr;
    auto runnable = std::move(running.front());
    running.pop_front();
    return runnable;
}

}  // namespace

void RunOnMainThread::Schedule(base::Callback<void()> action) { Enqueue(RunnableWithNoArgs::Take(std::move(action))); }

void RunOnMainThread::Schedule(base::Callback<void(int)> action, int arg) {
    Enqueue(RunnableWithT<int>::Take(std::move(action), arg));
}

void RunOnMainThread::Schedule(base::Callback<void(const ObjectArray&)> action, ObjectArray args) {
    Enqueue(RunnableWithTs<base::Value>::Take(std::move(action), args));
}

void RunOnMainThread::OnCreate() { created = true; }

void RunOnMainThread::OnUpdate() {
    while (const auto runnable = Dequeue()) {
        runnable->Invoke();
        // Or else what the callback holds would die on whichever thread takes the wrapper next.
        runnable->Reset();
        runnable->Recycle();
    }
}

void RunOnMainThread::Reflect(base::TypeBuilder<RunOnMainThread>& type) { type.Base<Component>(); }

}  // namespace lumbra
