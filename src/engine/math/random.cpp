/*
 * Draws integers and floats from one shared Mersenne Twister, created on first use with a seed
 * from the system's random device.
 */
#include "engine/math/random.h"

#include <random>

#include "engine/math/scalar.h"

namespace engine::Random {
namespace {

std::mt19937& Generator() {
    static std::mt19937 generator(std::random_device{}());
    return generator;
}

}  // namespace

void Seed(uint32_t seed) { Generator().seed(seed); }

// The distribution includes its upper bound, hence `max - 1`: Range(0, 3) gives 0, 1 or 2.
int Range(int min, int max) { return max <= min ? min : std::uniform_int_distribution(min, max - 1)(Generator()); }

float Range(float min, float max) { return Lerp(min, max, std::uniform_real_distribution<float>()(Generator())); }

}  // namespace engine::Random
