#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/reflection/type_info.h"
#include "engine/math/scalar.h"
#include "utility/collections/list_extensions.h"

/// Functions over any indexable list, none of which changes its length. Where an absent list has a result, there is a
/// form that takes a pointer. An absent item that would have to be asked for its type, text or number is a
/// NullReferenceError.
namespace lumbra::UtilityLibs::ArrayExtensions {

using Items::ItemOf;
using Items::List;

namespace detail {

/// Throws NullReferenceError for an absent value.
const base::TypeInfo& TypeOfItem(const base::Value& item);
double NumberOf(const base::Value& item);

/// The value of a number or an enumeration, and the hash of anything else.
template <class T>
double NumberOf(const T& item) {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        return static_cast<double>(item);
    } else if constexpr (requires { item.has_value(); }) {
        return NumberOf(Items::Content(item));
    } else if constexpr (std::is_default_constructible_v<std::hash<T>>) {
        Items::Content(item);
        return static_cast<int>(std::hash<T>()(item));
    } else {
        return NumberOf(base::Value(item));
    }
}

/// Runs `pop` on a copy of `array`, which then becomes `remaining`.
template <List L, class Pop>
auto PopFromCopy(const L& array, std::vector<ItemOf<L>>& remaining, Pop pop) {
    std::vector<ItemOf<L>> list(std::begin(array), std::end(array));
    auto popped = pop(list);
    remaining = std::move(list);
    return popped;
}

}  // namespace detail

template <List L>
void Clear(L& array) {
    std::fill(std::begin(array), std::end(array), ItemOf<L>());
}

template <List L>
[[nodiscard]] bool Contains(const L& array, const ItemOf<L>& value) {
    return Items::IndexOf(array, value) >= 0;
}

/// Whether an item is of exactly that type or, in a list of types, is that type.
template <List L>
[[nodiscard]] bool Contains(const L& array, const base::TypeInfo& type) {
    if constexpr (std::is_same_v<ItemOf<L>, const base::TypeInfo*>) {
        return Contains(array, &type);
    } else {
        return std::any_of(std::begin(array), std::end(array),
                           [&](const auto& item) { return detail::TypeOfItem(item) == type; });
    }
}

template <List L, List Other = L>
[[nodiscard]] bool ContentEquals(const L& array, const Other& otherArray) {
    return std::equal(std::begin(array), std::end(array), std::begin(otherArray), std::end(otherArray),
                      Items::Equal<ItemOf<L>, ItemOf<Other>>);
}
template <List L, List Other>
[[nodiscard]] bool ContentEquals(const L& array, const Other* otherArray) {
    return otherArray && ContentEquals(array, *otherArray);
}

// These three give the default value for an empty or absent list.
template <List L>
[[nodiscard]] ItemOf<L> First(const L& array) {
    return std::empty(array) ? ItemOf<L>() : array[0];
}
template <List L>
[[nodiscard]] ItemOf<L> Last(const L& array) {
    return std::empty(array) ? ItemOf<L>() : array[std::size(array) - 1];
}
template <List L>
[[nodiscard]] ItemOf<L> GetRandom(const L& array) {
    return std::empty(array) ? ItemOf<L>() : array[engine::Random::Range(0, Items::Count(array))];
}
template <List L>
[[nodiscard]] ItemOf<L> First(const L* array) {
    return array ? First(*array) : ItemOf<L>();
}
template <List L>
[[nodiscard]] ItemOf<L> Last(const L* array) {
    return array ? Last(*array) : ItemOf<L>();
}
template <List L>
[[nodiscard]] ItemOf<L> GetRandom(const L* array) {
    return array ? GetRandom(*array) : ItemOf<L>();
}

/// `action` gets a copy of each item, so it may remove that item from the list.
template <List L, class Action>
void ForEachReversed(const L& array, Action action) {
    for (int i = Items::Count(array) - 1; i >= 0; --i) {
        Items::CheckRange(std::size(array), i);
        action(ItemOf<L>(array[i]));
    }
}

template <List L>
[[nodiscard]] std::vector<const base::TypeInfo*> GetTypes(const L& array) {
    return Items::Map(array, [](const ItemOf<L>& item) { return &detail::TypeOfItem(item); });
}

/// Without namespaces.
template <List L>
[[nodiscard]] std::vector<std::string> GetTypeNames(const L& array) {
    return Items::Map(GetTypes(array), [](const base::TypeInfo* type) { return type->Name(); });
}

/// The items in between close up.
template <List L>
void Move(L& array, int sourceIndex, int targetIndex) {
    if (sourceIndex == targetIndex) return;
    Items::CheckRange(std::size(array), sourceIndex);
    Items::CheckRange(std::size(array), targetIndex);
    const int step = targetIndex > sourceIndex ? 1 : -1;
    for (int i = sourceIndex; i != targetIndex; i += step)
        std::iter_swap(std::begin(array) + i, std::begin(array) + i + step);
}

template <List L>
void Reverse(L& array) {
    std::reverse(std::begin(array), std::end(array));
}

// As the same functions of `ListExtensions`, but the array stays as it is and its rest goes to `remaining`.
template <List L>
ItemOf<L> Pop(const L& array, int index, std::vector<ItemOf<L>>& remaining) {
    return detail::PopFromCopy(array, remaining, [=](auto& list) { return ListExtensions::Pop(list, index); });
}
template <List L>
ItemOf<L> Pop(const L& array, std::vector<ItemOf<L>>& remaining) {
    return Pop(array, 0, remaining);
}
template <List L>
    requires(!std::is_same_v<ItemOf<L>, int>)
ItemOf<L> Pop(const L& array, const ItemOf<L>& element, std::vector<ItemOf<L>>& remaining) {
    return Pop(array, Items::IndexOf(array, element), remaining);
}
template <List L>
ItemOf<L> PopRandom(const L& array, std::vector<ItemOf<L>>& remaining) {
    return detail::PopFromCopy(array, remaining, ListExtensions::PopRandom<ItemOf<L>>);
}
template <List L>
std::vector<ItemOf<L>> PopRange(const L& array, int startIndex, int count, std::vector<ItemOf<L>>& remaining) {
    return detail::PopFromCopy(array, remaining,
                               [=](auto& list) { return ListExtensions::PopRange(list, startIndex, count); });
}
template <List L>
std::vector<ItemOf<L>> PopRange(const L& array, int count, std::vector<ItemOf<L>>& remaining) {
    return PopRange(array, 0, count, remaining);
}

/// Takes a count, where a list's `Slice` takes an end. Throws OutOfRangeError.
template <List L>
[[nodiscard]] std::vector<ItemOf<L>> Slice(const L& array, int startIndex, int count) {
    if (count == 0) return {};
    Items::CheckRange(std::size(array), startIndex, count);
    return std::vector<ItemOf<L>>(std::begin(array) + startIndex, std::begin(array) + startIndex + count);
}
template <List L>
[[nodiscard]] std::vector<ItemOf<L>> Slice(const L& array, int startIndex) {
    Items::CheckRange(std::size(array), startIndex, 0);
    return Slice(array, startIndex, Items::Count(array) - startIndex);
}

// Numbers and enumerations are converted by their value, other items by their hash.
template <List L>
[[nodiscard]] std::vector<double> ToDoubleArray(const L& array) {
    return Items::Map(array, [](const ItemOf<L>& item) { return detail::NumberOf(item); });
}
template <List L>
[[nodiscard]] std::vector<float> ToFloatArray(const L& array) {
    return Items::Map(ToDoubleArray(array), [](double number) { return static_cast<float>(number); });
}
template <List L>
[[nodiscard]] std::vector<int> ToIntArray(const L& array) {
    return Items::Map(ToDoubleArray(array), engine::TruncateToInt);
}

template <List L>
[[nodiscard]] std::vector<std::string> ToStringArray(const L& array) {
    return Items::Map(array, [](const base::Value& item) {
        detail::TypeOfItem(item);
        return item.ToString();
    });
}

}  // namespace lumbra::UtilityLibs::ArrayExtensions
