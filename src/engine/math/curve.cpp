/*
 * Keeps the keys sorted by time, with no time twice, by adding each through `AddKey`. `Evaluate`
 * relies on that for its binary search.
 */
#include "engine/math/curve.h"

#include <algorithm>
#include <cmath>

#include "base/exception.h"

namespace engine {
namespace {

float Hermite(const CurveKey& from, const CurveKey& to, float time) {
    if (std::isinf(from.outTangent) || std::isinf(to.inTangent)) return from.value;
    const float span = to.time - from.time;
    const float t = (time - from.time) / span;
    const float rest = 1 - t;
    // Tangents are slopes per unit of time, while `t` runs from 0 to 1, hence the factor `span`.
    // From 0 to 1 with level tangents, t = 0.25 gives 0.0625 * 2.5 = 0.156.
    return rest * rest * ((1 + 2 * t) * from.value + t * span * from.outTangent) +
           t * t * ((1 + 2 * rest) * to.value - rest * span * to.inTangent);
}

}  // namespace

Curve::Curve(std::vector<CurveKey> keys) { SetKeys(std::move(keys)); }

void Curve::SetKeys(std::vector<CurveKey> keys) {
    _keys.clear();
    // Of several keys with the same time, the first stays.
    for (const CurveKey& key : keys) AddKey(key);
}

int Curve::AddKey(CurveKey key) {
    const auto place = std::ranges::lower_bound(_keys, key.time, {}, &CurveKey::time);
    if (place != _keys.end() && place->time == key.time) return -1;
    const int index = static_cast<int>(place - _keys.begin());
    _keys.insert(place, key);
    return index;
}

int Curve::MoveKey(int index, CurveKey key) {
    if (index < 0 || index >= KeyCount()) throw base::OutOfRangeError("The curve has no such key.");
    _keys.erase(_keys.begin() + index);
    return AddKey(key);
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    // A time exactly on a key makes that key `next[-1]`, so a step takes its new value right
    // there.
    const auto next = std::ranges::upper_bound(_keys, time, {}, &CurveKey::time);
    if (next == _keys.begin()) return next->value;
    return next == _keys.end() ? _keys.back().value : Hermite(next[-1], *next, time);
}

}  // namespace engine
