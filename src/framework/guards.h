#pragma once

#include <concepts>
#include <string>
#include <type_traits>
#include <utility>

#include "base/callback.h"
#include "base/exception.h"

namespace lumbra {

namespace Exec {

/// Calls the callback unless it is empty or its target is destroyed, and tells whether it did.
template <class Signature, class... Arguments>
bool Ex(const base::Callback<Signature>& action, Arguments&&... args) {
    if (!action.IsAlive()) return false;
    action(std::forward<Arguments>(args)...);
    return true;
}

}  // namespace Exec

/// Guards that give false or a default where the plain operation would fail. A list or dictionary is passed as itself
/// or, where it may be absent, as a pointer or an optional.
namespace Safe {
namespace detail {

/// The container behind `source`; null when it is absent.
template <class Source>
auto* Present(Source& source) {
    if constexpr (requires { *source; }) {
        return source ? &*source : nullptr;
    } else {
        return &source;
    }
}

template <class Source>
using Container = std::remove_cvref_t<decltype(*Present(std::declval<Source&>()))>;

template <class Source>
concept Dictionary = requires { typename Container<Source>::mapped_type; };

template <class Source>
concept List = !Dictionary<Source> && requires { typename Container<Source>::value_type; };

}  // namespace detail

inline bool CallA(const base::Callback<void()>& action) { return Exec::Ex(action); }

template <class Signature>
bool CallAT(const base::Callback<Signature>& action, auto&& t1) {
    return Exec::Ex(action, t1);
}

template <class Signature>
bool CallATT(const base::Callback<Signature>& action, auto&& t1, auto&& t2) {
    return Exec::Ex(action, t1, t2);
}

template <class Signature>
bool CallATTT(const base::Callback<Signature>& action, auto&& t1, auto&& t2, auto&& t3) {
    return Exec::Ex(action, t1, t2, t3);
}

/// Takes the arguments from a list of values. Throws when they do not fit the callback's parameters.
template <class R, class... Parameters, class Values>
bool CallD(const base::Callback<R(Parameters...)>& action, const Values& args) {
    if (!action.IsAlive()) return false;
    if (args.size() != sizeof...(Parameters)) throw base::ArgumentError("Too few or too many arguments.");
    return [&]<size_t... Index>(std::index_sequence<Index...>) {
        return Exec::Ex(action, args[Index].template As<Parameters>()...);
    }(std::index_sequence_for<Parameters...>());
}

template <detail::List List>
[[nodiscard]] bool IsOutOfRange(const List& list, int index) {
    const auto* items = detail::Present(list);
    return !items || index < 0 || static_cast<size_t>(index) >= items->size();
}

template <detail::List List>
[[nodiscard]] auto Get(const List& list, int index) -> typename detail::Container<List>::value_type {
    if (IsOutOfRange(list, index)) return {};
    return (*detail::Present(list))[index];
}

/// Never appends.
template <detail::List List>
bool Set(List&& list, int index, typename detail::Container<List>::value_type val) {
    if (IsOutOfRange(list, index)) return false;
    (*detail::Present(list))[index] = std::move(val);
    return true;
}

/// An empty text key gives the default even when it has an entry.
template <detail::Dictionary Dictionary>
[[nodiscard]] auto Get(const Dictionary& dict, const typename detail::Container<Dictionary>::key_type& key) ->
    typename detail::Container<Dictionary>::mapped_type {
    const auto* entries = detail::Present(dict);
    if (!entries) return {};
    if constexpr (std::same_as<decltype(key), const std::string&>) {
        if (key.empty()) return {};
    }
    const auto found = entries->find(key);
    if (found == entries->end()) return {};
    return found->second;
}

template <detail::Dictionary Dictionary>
bool Set(Dictionary&& dict, const typename detail::Container<Dictionary>::key_type& key,
         typename detail::Container<Dictionary>::mapped_type val) {
    auto* entries = detail::Present(dict);
    if (entries) entries->insert_or_assign(key, std::move(val));
    return entries != nullptr;
}

[[nodiscard]] inline bool IsNull(const base::Object* obj) { return !obj || obj->IsDestroyed(); }
[[nodiscard]] inline bool IsNull(const base::HandleBase& obj) { return !obj; }

}  // namespace Safe
}  // namespace lumbra
