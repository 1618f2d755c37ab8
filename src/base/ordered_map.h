#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

namespace base {

/// A hash that lets a map with string keys be searched by `std::string_view`. Pair it with `std::equal_to<>`.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

/// A hash map that iterates in the order of insertion.
///
/// Its iterators are read-only: change a value through `it.value()`, `at` or `[]`. Inserting and erasing move the
/// entries, and `erase` takes linear time.
template <class Key, class T,
          class Hash = std::conditional_t<std::is_same_v<Key, std::string>, TextHash, std::hash<Key>>,
          class Equal = std::equal_to<>>
using OrderedMap =
    tsl::ordered_map<Key, T, Hash, Equal, std::allocator<std::pair<Key, T>>, std::vector<std::pair<Key, T>>>;

}  // namespace base
