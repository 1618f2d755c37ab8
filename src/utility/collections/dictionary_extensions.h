#pragma once

#include <vector>

#include "utility/collections/array_extensions.h"

/// Functions over any map. Keys and values come in the map's own order, which for `base::OrderedMap` is that of
/// insertion.
namespace lumbra::UtilityLibs::DictionaryExtensions {

template <class Map>
[[nodiscard]] std::vector<typename Map::key_type> GetKeyArray(const Map& dictionary) {
    return Items::Map(dictionary, [](const auto& entry) { return entry.first; });
}

template <class Map>
[[nodiscard]] std::vector<typename Map::mapped_type> GetValueArray(const Map& dictionary) {
    return Items::Map(dictionary, [](const auto& entry) { return entry.second; });
}

/// Each value stands at the index of its key. Nothing is sorted.
template <class Map>
void GetOrderedKeysValues(const Map& dictionary, std::vector<typename Map::key_type>& keys,
                          std::vector<typename Map::mapped_type>& values) {
    keys = GetKeyArray(dictionary);
    values = GetValueArray(dictionary);
}

// These two give the default value for an empty map.
template <class Map>
[[nodiscard]] typename Map::key_type GetRandomKey(const Map& dictionary) {
    return ArrayExtensions::GetRandom(GetKeyArray(dictionary));
}
template <class Map>
[[nodiscard]] typename Map::mapped_type GetRandomValue(const Map& dictionary) {
    return ArrayExtensions::GetRandom(GetValueArray(dictionary));
}

/// Exchanges the values of two keys. A missing key is added, and counts as having had the default value.
template <class Map>
void SwitchKeys(Map& dictionary, typename Map::key_type key1, typename Map::key_type key2) {
    // Adding a key may move the entries, so both are there before either is referred to.
    dictionary.try_emplace(key1);
    dictionary.try_emplace(key2);
    std::swap(dictionary.at(key1), dictionary.at(key2));
}

}  // namespace lumbra::UtilityLibs::DictionaryExtensions
