#pragma once

#include <iterator>
#include <type_traits>
#include <vector>

#include "base/exception.h"

/// What the collection functions need to know about their lists and items.
namespace lumbra::UtilityLibs::Items {

/// Anything with a size whose items can be indexed: a vector, an array, a span.
template <class L>
concept List = requires(L& list) {
    std::size(list);
    list[0];
};

template <List L>
using ItemOf = typename std::iterator_traits<decltype(std::begin(std::declval<L&>()))>::value_type;

template <List L>
int Count(const L& list) {
    return static_cast<int>(std::size(list));
}

/// Throws OutOfRangeError unless a list of `size` items has `count` of them from `start` on.
inline void CheckRange(size_t size, int start, int count = 1) {
    if (start < 0 || count < 0 || static_cast<size_t>(start) + count > size) {
        throw base::OutOfRangeError("The index is outside the collection.");
    }
}

/// A pointer, a handle or an optional.
template <class T>
concept MayBeAbsent = requires(T& item) {
    static_cast<bool>(item);
    *item;
};

/// What the item refers to, or else the item itself. Throws NullReferenceError for an absent one.
template <class T>
auto& Content(T& item) {
    if constexpr (MayBeAbsent<T>) {
        if (!item) throw base::NullReferenceError("The item is absent.");
        return *item;
    } else {
        return item;
    }
}

/// Two absent items are equal, even if they are handles to different objects that were destroyed.
template <class A, class B>
bool Equal(const A& a, const B& b) {
    if constexpr (MayBeAbsent<A> && MayBeAbsent<B> && !std::is_array_v<B>) {
        if (!a && !b) return true;
    }
    return a == b;
}

/// -1 when no item equals `value`.
template <List L>
int IndexOf(const L& list, const ItemOf<L>& value) {
    for (int i = 0; i < Count(list); ++i) {
        if (Equal(list[i], value)) return i;
    }
    return -1;
}

/// What `convert` gives for each item, in order.
template <class Range, class Convert>
auto Map(const Range& items, Convert convert) {
    std::vector<std::decay_t<decltype(convert(*std::begin(items)))>> converted;
    for (const auto& item : items) converted.push_back(convert(item));
    return converted;
}

}  // namespace lumbra::UtilityLibs::Items
