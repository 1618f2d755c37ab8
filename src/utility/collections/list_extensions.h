#pragma once

#include <algorithm>
#include <vector>

#include "engine/math/random.h"
#include "utility/collections/items.h"

/// Taking items out of a list, in place. An index outside a list that has items is an OutOfRangeError; an empty list
/// gives the default value instead.
namespace lumbra::UtilityLibs::ListExtensions {

template <class T>
T Pop(std::vector<T>& list, int index) {
    if (list.empty()) return T();
    Items::CheckRange(list.size(), index);
    T item = std::move(list[index]);
    list.erase(list.begin() + index);
    return item;
}

/// An absent list counts as empty.
template <class T>
T Pop(std::vector<T>* list, int index) {
    return list ? Pop(*list, index) : T();
}

/// The first item that equals `element`. For a list of ints, an int is always an index.
template <class T>
    requires(!std::is_same_v<T, int>)
T Pop(std::vector<T>& list, const std::type_identity_t<T>& element) {
    return Pop(&list, Items::IndexOf(list, element));
}

template <class T>
T PopLast(std::vector<T>& list) {
    return Pop(list, Items::Count(list) - 1);
}

template <class T>
T PopRandom(std::vector<T>& list) {
    return Pop(list, engine::Random::Range(0, Items::Count(list)));
}

/// Once the list is empty, the result is filled up with default values.
template <class T>
std::vector<T> PopRange(std::vector<T>& list, int startIndex, int count) {
    if (count < 0) throw base::OutOfRangeError("The count is negative.");
    std::vector<T> popped;
    for (int i = 0; i < count; ++i) popped.push_back(Pop(list, startIndex));
    return popped;
}

template <class T>
std::vector<T> PopRange(std::vector<T>& list, int count) {
    return PopRange(list, 0, count);
}

/// Removes the first match of each element. False when any had none.
template <class T>
bool RemoveRange(std::vector<T>& list, std::type_identity_t<std::vector<T>> elements) {
    bool foundAll = true;
    for (const T& element : elements) {
        const int index = Items::IndexOf(list, element);
        if (index >= 0) list.erase(list.begin() + index);
        foundAll &= index >= 0;
    }
    return foundAll;
}

/// A copy of the items up to but without `endIndex`.
template <class T>
[[nodiscard]] std::vector<T> Slice(const std::vector<T>& list, int startIndex, int endIndex) {
    if (endIndex <= startIndex) return {};
    Items::CheckRange(list.size(), startIndex);
    Items::CheckRange(list.size(), endIndex - 1);
    return {list.begin() + startIndex, list.begin() + endIndex};
}

template <class T>
[[nodiscard]] std::vector<T> Slice(const std::vector<T>& list, int startIndex) {
    return Slice(list, startIndex, Items::Count(list));
}

}  // namespace lumbra::UtilityLibs::ListExtensions
