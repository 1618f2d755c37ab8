#pragma once

#include <vector>

namespace engine {

struct CurveKey {
    float time = 0;
    float value = 0;
    /// The slopes at which the curve arrives and leaves. An infinite one makes a step.
    float inTangent = 0;
    float outTangent = 0;

    bool operator==(const CurveKey&) const = default;
};

/// A value over time, smooth between its keys and level outside them. No two keys share a time.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);

    /// In the order of their times.
    [[nodiscard]] std::vector<CurveKey> Keys() const { return _keys; }
    void SetKeys(std::vector<CurveKey> keys);
    [[nodiscard]] int KeyCount() const { return static_cast<int>(_keys.size()); }

    /// Returns the key's index, or -1 when its time is taken.
    int AddKey(CurveKey key);
    /// Replaces a key and returns its new index. When another key has the new time, it is dropped instead: -1.
    int MoveKey(int index, CurveKey key);

    /// 0 without keys.
    [[nodiscard]] float Evaluate(float time) const;

    bool operator==(const Curve&) const = default;

private:
    std::vector<CurveKey> _keys;
};

}  // namespace engine
