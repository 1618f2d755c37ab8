#pragma once

#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"
#include "engine/ui/input/keys.h"
#include "utility/collections/dictionary_extensions.h"

namespace engine {
class Animation;
class Cubemap;
class GuiSkin;
class Material;
}  // namespace engine

/// Main thread only.
namespace lumbra::UtilityLibs::HelperFunctions {

/// Apart from the engine's generator, and seeded from the time of day at its first use. Never for secrets.
[[nodiscard]] std::mt19937& RandomGenerator();
/// From 0 up to but without 1.
[[nodiscard]] double RandomDouble();
/// Rounding can make this 1.
[[nodiscard]] float RandomFloat();
/// Both ends are included, each with half the chance of a number between them. All ranges give `min` when `max` is
/// less.
[[nodiscard]] int RandomRange(int min, int max);
[[nodiscard]] float RandomRange(float min, float max);
/// Each doubling between the two positive bounds is equally likely.
[[nodiscard]] float ProportionalRandomRange(float minValue, float maxValue);

/// An index, with a chance in proportion to its weight; absent when no weight is positive.
[[nodiscard]] std::optional<int> WeightedIndex(std::span<const float> weights);

/// The default value when no weight is positive. Throws OutOfRangeError when the pick falls beyond `objects`.
template <class T>
[[nodiscard]] T WeightedRandom(const std::vector<T>& objects, const std::vector<float>& weights) {
    const std::optional<int> index = WeightedIndex(weights);
    if (!index) return T();
    Items::CheckRange(objects.size(), *index);
    return objects[*index];
}

template <class Map>
[[nodiscard]] typename Map::key_type WeightedRandom(const Map& objectsAndWeights) {
    return WeightedRandom(DictionaryExtensions::GetKeyArray(objectsAndWeights),
                          DictionaryExtensions::GetValueArray(objectsAndWeights));
}

/// In hertz: note 69 is 440.
[[nodiscard]] float MidiToFrequency(float note);
[[nodiscard]] float Hypotenuse(float a);
[[nodiscard]] float Hypotenuse(float a, float b);

// The keys that are held, that went down and that went up in this frame, in the order of their codes.
[[nodiscard]] std::vector<engine::ui::Key> GetKeys();
[[nodiscard]] std::vector<engine::ui::Key> GetKeysDown();
[[nodiscard]] std::vector<engine::ui::Key> GetKeysUp();

/// What follows the first "Resources/", without its extension; empty for a path without it.
[[nodiscard]] std::string GetResourcesPath(std::string_view path);
[[nodiscard]] std::string GetPathWithoutExtension(std::string_view path);
/// A bare test of the prefix. It does not show that a path stays inside a folder: `base::IsInsideFolder` does.
[[nodiscard]] bool PathIsRelativeTo(std::string_view path, std::string_view relativeTo);

template <class T>
[[nodiscard]] std::string GetExtensionForType() {
    if (std::is_same_v<T, engine::Material>) return ".mat";
    if (std::is_same_v<T, engine::Cubemap>) return ".cubemap";
    if (std::is_same_v<T, engine::GuiSkin>) return ".GUISkin";
    if (std::is_same_v<T, engine::Animation>) return ".anim";
    return ".asset";
}

// The rest works on a project's source assets, which only an editor has. A running game finds none and changes none.
// clang-format off
template <class T> base::Handle<T> AddAssetOfType(std::string_view /*name*/, std::string_view /*path*/) { return {}; }
template <class T> base::Handle<T> CreateAssetOfType(std::string_view /*name*/, std::string_view /*path*/) { return {}; }
template <class T> base::Handle<T> GetOrAddAssetOfType(std::string_view /*name*/, std::string_view /*path*/) { return {}; }
template <class T> base::Handle<T> GetAssetOfType(std::string_view /*path*/) { return {}; }
template <class T> base::Handle<T> GetDefaultAssetOfType(std::string_view /*assetName*/) { return {}; }
template <class T>
base::Handle<T> LoadAssetInFolder(std::string_view /*assetFileName*/, std::string_view /*folderName*/) { return {}; }
template <class T>
base::Handle<T> LoadAssetsInFolder(std::string_view /*assetFileName*/, std::string_view /*folderName*/) { return {}; }
template <class T> std::vector<base::Handle<T>> GetDefaultAssetsOfType() { return {}; }
template <class T> std::vector<base::Handle<T>> LoadAllAssetsOfType() { return {}; }
template <class T> std::vector<base::Handle<T>> LoadAllAssetsOfTypeAtPath(std::string_view /*path*/) { return {}; }
template <class T> void Copy(const T& /*copyTo*/, const T& /*copyFrom*/) {}
// clang-format on
inline void SaveAssets() {}
inline base::Handle<engine::Object> GetDefaultAsset(std::string_view /*assetName*/) { return {}; }
inline std::vector<std::string> GetFolderPaths(std::string_view /*folderName*/) { return {}; }
inline std::string GetFolderPath(std::string_view /*folderName*/) { return {}; }
inline std::string GetAssetPath(const base::Handle<engine::Object>& /*obj*/) { return {}; }
inline std::string GetAssetPath(std::string_view /*assetName*/) { return {}; }
inline std::string GetResourcesPath(const base::Handle<engine::Object>& /*obj*/) { return {}; }

}  // namespace lumbra::UtilityLibs::HelperFunctions
