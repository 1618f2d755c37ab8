#include "framework/timing/invocation.h"

#include <algorithm>
#include <limits>

#include "base/reflection/type_builder.h"
#include "engine/loop/time.h"
#include "framework/service.h"
#include "framework/timing/process.h"

namespace lumbra {
namespace {

constexpr uint32_t kLastId = std::numeric_limits<uint32_t>::max() - 1;
/// Delays are single precision: without this, 0.1 s would not have passed after a tenth of a second.
constexpr double kTolerance = 1e-6;

base::Handle<Invocation> instance;

double Clock(bool unscaled) { return unscaled ? engine::Time::Unscaled() : engine::Time::Scaled(); }

}  // namespace

Invocation::Node& Invocation::Node::Schedule(Action newAction, float newDelay) {
    action = std::move(newAction);
    delay = newDelay;
    return *this;
}

Invocation::Node& Invocation::Node::Before(Action newAction, float newDelay) {
    next = Chain();
    return next->Schedule(std::move(newAction), newDelay);
}

std::shared_ptr<Invocation::Node> Invocation::Chain() { return instance->_nodePools.Get(); }

uint32_t Invocation::Invoke(Action invoke, float delay, bool unscaled) {
    return InvokeAndProcess(std::move(invoke), delay, 0, unscaled);
}

uint32_t Invocation::Invoke(ArrayAction invoke, float delay, ObjectArray args) {
    return Invoke(std::move(invoke), delay, true, std::move(args));
}

uint32_t Invocation::Invoke(ArrayAction invoke, float delay, bool unscaled, ObjectArray args) {
    return InvokeRepeating(std::move(invoke), delay, 0, 1, unscaled, std::move(args));
}

uint32_t Invocation::InvokeAndProcess(Action invoke, float delay, int processID, bool unscaled) {
    return Add(Guarded(invoke), delay, 0, 1, unscaled, processID);
}

uint32_t Invocation::InvokeNextFrame(Action invoke, bool unscaled) {
    return Invoke(std::move(invoke), kNextFrame, unscaled);
}

uint32_t Invocation::InvokeNextFrame(ArrayAction invoke, ObjectArray args) {
    return Invoke(std::move(invoke), kNextFrame, std::move(args));
}

uint32_t Invocation::InvokeNextFrame(ArrayAction invoke, bool unscaled, ObjectArray args) {
    return Invoke(std::move(invoke), kNextFrame, unscaled, std::move(args));
}

uint32_t Invocation::InvokeNextFrameAndProcess(Action invoke, int processID, bool unscaled) {
    return InvokeAndProcess(std::move(invoke), kNextFrame, processID, unscaled);
}

uint32_t Invocation::InvokeRepeating(Action invoke, float delay, float interval, int loop, bool unscaled) {
    return Add(Guarded(invoke), delay, interval, loop, unscaled);
}

uint32_t Invocation::InvokeRepeating(ArrayAction invoke, float delay, float interval, ObjectArray args) {
    return InvokeRepeating(std::move(invoke), delay, interval, kEndless, std::move(args));
}

uint32_t Invocation::InvokeRepeating(ArrayAction invoke, float delay, float interval, int loop, ObjectArray args) {
    return InvokeRepeating(std::move(invoke), delay, interval, loop, true, std::move(args));
}

uint32_t Invocation::InvokeRepeating(ArrayAction invoke, float delay, float interval, int loop, bool unscaled,
                                     ObjectArray args) {
    return Add(Guarded(invoke, args), delay, interval, loop, unscaled);
}

void Invocation::Cancel(uint32_t& id) {
    const uint32_t cancelled = std::exchange(id, 0);
    if (cancelled == 0 || !instance) return;
    auto& list = instance->_invokeInfoList;
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& info) { return info.id == cancelled; });
    if (found != list.end()) found->dirty = true;
}

void Invocation::Cancel(std::span<uint32_t> ids) {
    for (uint32_t& id : ids) Cancel(id);
}

void Invocation::Cancel() {
    if (!instance) return;
    for (InvokeInfo& info : instance->_invokeInfoList) info.dirty = true;
}

uint32_t Invocation::Add(Call call, float delay, float interval, int loop, bool unscaled, int processID) {
    if (!instance) return 0;
    Invocation& self = *instance;
    const uint32_t id = self._id = self._id == kLastId ? 1 : self._id + 1;
    self._invokeInfoList.push_back({.call = std::move(call),
                                    .nextInvokeTime = Clock(unscaled) + delay,
                                    .interval = interval,
                                    .loop = loop,
                                    .processID = processID,
                                    .id = id,
                                    .unscaled = unscaled});
    self.SetEnabled(true);
    if (processID > 0) Process::Processing(processID);
    return id;
}

void Invocation::OnCreate() {
    RegisterService(instance, *this);
    _invokeInfoList.reserve(CAPACITY);
}

void Invocation::OnUpdate() {
    IterateOver();
    Recycle();
    SetEnabled(!_invokeInfoList.empty());
}

void Invocation::IterateOver() {
    // By index: callbacks append entries, and those are reached in this same walk.
    for (size_t index = 0; index < _invokeInfoList.size(); ++index) Run(index);
}

void Invocation::Run(size_t index) {
    InvokeInfo& info = _invokeInfoList[index];
    if (info.dirty || Clock(info.unscaled) + kTolerance < info.nextInvokeTime) return;

    // The turn is used up first, or a callback that throws would be due again in every frame.
    info.nextInvokeTime += info.interval;
    if (info.loop > 0 && --info.loop == 0) info.dirty = true;

    const Call call = info.call;
    if (!call()) _invokeInfoList[index].dirty = true;
}

void Invocation::Recycle() {
    // Whatever a finished call holds dies after the list is in order, since its destructor may cancel timers.
    std::vector<Call> finished;
    for (InvokeInfo& info : _invokeInfoList) {
        if (!info.dirty) continue;
        finished.push_back(std::move(info.call));
        if (info.processID > 0) _releases.push_back(info.processID);
    }
    std::erase_if(_invokeInfoList, [](const InvokeInfo& info) { return info.dirty; });

    // Likewise the busy state's listeners, which may schedule, cancel or throw.
    while (!_releases.empty()) {
        const int processID = _releases.front();
        _releases.pop_front();
        Process::Done(processID);
    }
}

void Invocation::Reflect(base::TypeBuilder<Invocation>& type) { type.Base<Component>(); }

}  // namespace lumbra
