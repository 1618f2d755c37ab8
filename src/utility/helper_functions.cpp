/*
 * Draws random numbers, lists keys by their state, trims asset paths and works out a few formulas.
 * The random functions rest on `RandomDouble`, and through it on one shared generator, so each
 * draw moves the sequence on for the others. The three key lists are the same filter with
 * different tests.
 */
#include "utility/helper_functions.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/files/paths.h"
#include "base/time/date_time.h"
#include "engine/ui/input/input.h"

namespace lumbra::UtilityLibs::HelperFunctions {
namespace {

using engine::ui::Input;
using engine::ui::Key;

unsigned SeedFromClock() {
    const auto now = base::DateTime::Now();
    return now.Millisecond() * now.Second() * now.Minute();
}

std::vector<Key> KeysWhere(bool (*test)(Key)) {
    std::vector<Key> keys;
    std::ranges::copy_if(engine::ui::AllKeys(), std::back_inserter(keys), test);
    return keys;
}

}  // namespace

std::mt19937& RandomGenerator() {
    static std::mt19937 randomGenerator(SeedFromClock());
    return randomGenerator;
}

double RandomDouble() { return std::uniform_real_distribution<double>()(RandomGenerator()); }

float RandomFloat() { return static_cast<float>(RandomDouble()); }

int RandomRange(int min, int max) {
    // Taken in double, as the difference of two ints can overflow an int. From 1 to 3 the span is
    // 2, and rounding gives 1 for a quarter of the draws, 2 for half and 3 for a quarter.
    const double span = std::max(static_cast<double>(max) - min, 0.0);
    return engine::RoundToInt(RandomDouble() * span + min);
}

float RandomRange(float min, float max) { return (std::max(max, min) - min) * RandomFloat() + min; }

float ProportionalRandomRange(float minValue, float maxValue) {
    // The draw is even over the exponents: for 1 to 8 they run from 0 to 3, so 1 to 2, 2 to 4 and
    // 4 to 8 get a third each.
    return std::exp2(RandomRange(std::log2(minValue), std::log2(maxValue)));
}

std::optional<int> WeightedIndex(std::span<const float> weights) {
    const float total = std::accumulate(weights.begin(), weights.end(), 0.0f);
    const float pick = RandomRange(0.0f, total);
    float sum = 0;
    std::optional<int> lastPositive;
    for (int i = 0; i < Items::Count(weights); ++i) {
        // Weights 1, 0 and 3 make the sums 1, 1 and 4: a pick of 0.5 gives index 0 and a pick of 1
        // gives index 2. A zero weight leaves the sum as it was, so it is never chosen.
        sum += weights[i];
        if (pick < sum) return i;
        if (weights[i] > 0) lastPositive = i;
    }
    // Rounding can carry the pick up to the total.
    return lastPositive;
}

float MidiToFrequency(float note) { return 440 * std::exp2((note - 69) / 12); }

float Hypotenuse(float a) { return Hypotenuse(a, a); }

float Hypotenuse(float a, float b) { return std::sqrt(a * a + b * b); }

std::vector<Key> GetKeys() { return KeysWhere(Input::Held); }

std::vector<Key> GetKeysDown() { return KeysWhere(Input::WentDown); }

std::vector<Key> GetKeysUp() { return KeysWhere(Input::WentUp); }

std::string GetResourcesPath(std::string_view path) {
    constexpr std::string_view kFolder = "Resources/";
    const size_t start = path.find(kFolder);
    return start == path.npos ? "" : GetPathWithoutExtension(path.substr(start + kFolder.size()));
}

std::string GetPathWithoutExtension(std::string_view path) {
    return std::string(path.substr(0, path.size() - base::ExtensionOf(path).size()));
}

bool PathIsRelativeTo(std::string_view path, std::string_view relativeTo) { return path.starts_with(relativeTo); }

}  // namespace lumbra::UtilityLibs::HelperFunctions
