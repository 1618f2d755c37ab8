#pragma once

#include <concepts>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/scene/component.h"
#include "framework/guards.h"
#include "framework/reuse/pools.h"
#include "framework/shared_array.h"

namespace lumbra {
namespace detail {

template <class Parameter>
Parameter ParameterOf(const std::function<void(Parameter)>&);

/// The type of a timer callback's one argument. Taking it from the callback keeps numbers that would convert to one
/// another from selecting the wrong overload.
template <class F, class T = std::remove_cvref_t<decltype(ParameterOf(std::function(std::declval<F>())))>>
    requires(!std::same_as<T, ObjectArray>)
using TimerArgument = T;

}  // namespace detail

/// The timer service. It calls a callback after a delay, once or repeatedly, on real time or, with `unscaled` false,
/// on game time. Main thread only.
///
/// Scheduling returns the id to cancel the call with, or 0 while the component does not exist. A call whose target is
/// destroyed is dropped.
class Invocation : public engine::Component {
public:
    using Action = base::Callback<void()>;
    using ArrayAction = base::Callback<void(const ObjectArray&)>;

    static constexpr size_t CAPACITY = 8;
    /// The delay of the "next frame" forms, in seconds.
    static constexpr float kNextFrame = 0.1F;
    /// A `loop` of 0 or less repeats until it is cancelled.
    static constexpr int kEndless = -1;

    /// A link of a chain of calls. Chains can be built, but nothing runs them.
    struct Node {
        Action action;
        float delay = 0;
        std::shared_ptr<Node> next;

        /// Fills this node and returns it.
        Node& Schedule(Action action, float delay);
        /// Appends a filled node and returns that.
        Node& Before(Action action, float delay);
        void Invoke() {}
    };

    static uint32_t Invoke(Action invoke, float delay, bool unscaled = true);
    static uint32_t Invoke(ArrayAction invoke, float delay, ObjectArray args);
    static uint32_t Invoke(ArrayAction invoke, float delay, bool unscaled, ObjectArray args);
    template <class F>
    static uint32_t Invoke(F invoke, detail::TimerArgument<F> arg, float delay, bool unscaled = true) {
        return InvokeRepeating(std::move(invoke), std::move(arg), delay, 0, 1, unscaled);
    }

    /// Holds the busy id from now until the end of the frame in which the call has run or was cancelled.
    static uint32_t InvokeAndProcess(Action invoke, float delay, int processID, bool unscaled = true);

    static uint32_t InvokeNextFrame(Action invoke, bool unscaled = true);
    static uint32_t InvokeNextFrame(ArrayAction invoke, ObjectArray args);
    static uint32_t InvokeNextFrame(ArrayAction invoke, bool unscaled, ObjectArray args);
    static uint32_t InvokeNextFrameAndProcess(Action invoke, int processID, bool unscaled = true);

    /// The calls do not drift: a timer that has fallen behind catches up by one call a frame.
    static uint32_t InvokeRepeating(Action invoke, float delay, float interval, int loop = kEndless,
                                    bool unscaled = true);
    static uint32_t InvokeRepeating(ArrayAction invoke, float delay, float interval, ObjectArray args);
    static uint32_t InvokeRepeating(ArrayAction invoke, float delay, float interval, int loop, ObjectArray args);
    static uint32_t InvokeRepeating(ArrayAction invoke, float delay, float interval, int loop, bool unscaled,
                                    ObjectArray args);
    template <class F>
    static uint32_t InvokeRepeating(F invoke, detail::TimerArgument<F> arg, float delay, float interval,
                                    int loop = kEndless, bool unscaled = true) {
        const base::Callback<void(const detail::TimerArgument<F>&)> callback = std::move(invoke);
        return Add(Guarded(callback, arg), delay, interval, loop, unscaled);
    }

    /// Both set the caller's ids to 0. An id of 0, or of a call that has finished, is harmless.
    static void Cancel(uint32_t& id);
    static void Cancel(std::span<uint32_t> ids);
    /// Cancels every call.
    static void Cancel();

    [[nodiscard]] static std::shared_ptr<Node> Chain();

    static void Reflect(base::TypeBuilder<Invocation>& type);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    /// Calls a callback with its argument; false when it was skipped.
    using Call = std::function<bool()>;

    struct InvokeInfo {
        Call call;
        double nextInvokeTime = 0;
        float interval = 0;
        int loop = 1;
        int processID = 0;
        uint32_t id = 0;
        bool unscaled = true;
        /// Finished or cancelled: leaves the list at the end of the pass.
        bool dirty = false;
    };

    template <class Signature, class... Arguments>
    static Call Guarded(const base::Callback<Signature>& callback, const Arguments&... args) {
        return [callback, args...] { return Exec::Ex(callback, args...); };
    }

    static uint32_t Add(Call call, float delay, float interval, int loop, bool unscaled, int processID = 0);

    void IterateOver();
    void Run(size_t index);
    void Recycle();

    uint32_t _id = 0;
    std::vector<InvokeInfo> _invokeInfoList;
    /// The busy ids of recycled entries, until they have been released.
    std::deque<int> _releases;
    NewPool<Node> _nodePools;
};

/// Reserved for running a chain of calls.
class InvokeChain {};

}  // namespace lumbra
