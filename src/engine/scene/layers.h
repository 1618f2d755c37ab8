#pragma once

#include <string>
#include <string_view>

/// The names of the 32 layers that scene objects lie on. At first 0 is "Default", 5 is "UI" and the rest have none.
/// Main thread only.
namespace engine::Layers {

inline constexpr int kCount = 32;

/// -1 when no layer has that name.
[[nodiscard]] int Find(std::string_view name);

/// These throw OutOfRangeError.
[[nodiscard]] const std::string& NameOf(int layer);
void SetName(int layer, std::string name);

}  // namespace engine::Layers
