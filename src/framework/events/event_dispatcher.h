#pragma once

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

#include "base/callback.h"
#include "framework/shared_array.h"

namespace lumbra {

/// A callback of one of the six kinds. Its parameter decides the kind.
using EventCallback = std::variant<base::Callback<void()>, base::Callback<void(const ObjectArray&)>,
                                   base::Callback<void(const IntArray&)>, base::Callback<void(const UintArray&)>,
                                   base::Callback<void(const UlongArray&)>, base::Callback<void(const FloatArray&)>>;

/// The arguments of a dispatch, in the order of the callback kinds that take them.
using EventArguments = std::variant<ObjectArray, IntArray, UintArray, UlongArray, FloatArray>;

/// The callbacks observing one key: a list for each kind, in the order of registration.
///
/// Removal only blanks a slot, and only the outermost walk closes the gaps, so callbacks may observe, ignore and
/// dispatch freely.
class EventInfo {
public:
    static constexpr size_t CallbackCapacity = 8;

    EventInfo();
    ~EventInfo();

    [[nodiscard]] static bool IsEmpty(const EventCallback& callback);

    void Add(const EventCallback& callback);
    void Blank(const EventCallback& callback);

    /// Runs the parameterless callbacks and returns how many ran; -1 when there never were any.
    int Run();
    /// Runs the callbacks that take this kind of arguments and returns how many ran.
    int Run(const EventArguments& args);

    /// Removes the blank slots, unless a walk is still under way.
    void Clean();

private:
    using List = std::vector<std::optional<EventCallback>>;

    template <class... Arguments>
    int Walk(List& list, const Arguments&... args);

    std::array<std::optional<List>, std::variant_size_v<EventCallback>> _lists;
    int _walks = 0;
};

/// Callbacks by key. A dispatch returns how many ran, or -1 for a key that nobody observes; what a callback throws
/// reaches the dispatch's caller. Main thread only.
template <class Key>
class EventDispatcher {
public:
    static constexpr size_t Capacity = 512;

    EventDispatcher() { _events.reserve(Capacity); }

    /// Does nothing for an empty callback or one that is there already.
    void Observe(const Key& key, const EventCallback& callback) {
        if (EventInfo::IsEmpty(callback)) return;
        auto& info = _events[key];
        if (!info) info = std::make_shared<EventInfo>();
        info->Add(callback);
    }

    void Ignore(const Key& key, const EventCallback& callback) {
        if (const auto info = Find(key)) info->Blank(callback);
    }
    void Ignore(const Key& key) { _events.erase(key); }
    void IgnoreAll() { _events.clear(); }

    /// Runs the parameterless callbacks.
    int Dispatch(const Key& key) {
        const auto info = Find(key);
        return info ? info->Run() : -1;
    }

    /// Runs only the callbacks that take this kind of arguments.
    int DispatchWithArgs(const Key& key, const EventArguments& args) {
        const auto info = Find(key);
        return info ? info->Run(args) : -1;
    }

    /// Runs the callbacks that take this kind of arguments, then the parameterless ones.
    int Dispatch(Key key, const EventArguments& args) {
        const auto info = Find(key);
        if (!info) return -1;
        const int typed = info->Run(args);
        const int plain = Dispatch(key);
        if (plain >= 0) return typed + plain;
        info->Clean();
        return typed;
    }

private:
    // A dispatch shares the record, because a callback may remove the key.
    std::shared_ptr<EventInfo> Find(const Key& key) const {
        const auto found = _events.find(key);
        return found == _events.end() ? nullptr : found->second;
    }

    std::unordered_map<Key, std::shared_ptr<EventInfo>> _events;
};

}  // namespace lumbra
