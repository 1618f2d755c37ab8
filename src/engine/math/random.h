#pragma once

#include <cstdint>

/// The engine's own generator, for games of chance and nothing secret. Main thread only.
namespace engine::Random {

/// Makes the sequence repeatable. Unseeded, it differs from run to run.
void Seed(uint32_t seed);

/// From `min` up to but without `max`; `min` when there is no such number.
int Range(int min, int max);
float Range(float min, float max);

}  // namespace engine::Random
