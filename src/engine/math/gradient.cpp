/*
 * Blends colour and opacity separately, each from its own list of keys, and joins the results.
 */
#include "engine/math/gradient.h"

#include <algorithm>

namespace engine {
namespace {

template <class Key, class T>
T Blend(const std::vector<Key>& keys, T Key::* value, float time, T withoutKeys) {
    if (keys.empty()) return withoutKeys;
    // The first later key, so the two keys around `time` never share a time and the blend has a
    // span to divide by.
    const auto next = std::ranges::find_if(keys, [time](const Key& key) { return key.time > time; });
    if (next == keys.begin()) return keys.front().*value;
    if (next == keys.end()) return keys.back().*value;
    return Lerp(next[-1].*value, (*next).*value, InverseLerp(next[-1].time, next->time, time));
}

}  // namespace

Color Gradient::Evaluate(float time) const {
    return Blend(colorKeys, &ColorKey::color, time, Color::White())
        .WithAlpha(Blend(alphaKeys, &AlphaKey::alpha, time, 1.0f));
}

}  // namespace engine
