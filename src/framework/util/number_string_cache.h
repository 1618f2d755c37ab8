#pragma once

#include <cstdint>
#include <string>

/// The decimal texts of recently shown numbers. Main thread only.
namespace lumbra::NumberStringCache {

/// The texts of one kind of number are forgotten when there would be more than this.
inline constexpr size_t MaxCapacity = 100;

[[nodiscard]] std::string Get(int32_t val);
[[nodiscard]] std::string Get(uint32_t val);
[[nodiscard]] std::string Get(float val);
[[nodiscard]] std::string Get(uint64_t val);

void Reset();

}  // namespace lumbra::NumberStringCache
