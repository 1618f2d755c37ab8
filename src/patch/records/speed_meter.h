#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace lumbra::PatchDownloader {

/// A rate: the mean of the last samples of a growing count.
class SpeedMeter {
public:
    SpeedMeter(size_t maxSpeedSamples, float speedUpdateInterval)
        : _maxSpeedSamples(maxSpeedSamples), _speedUpdateInterval(speedUpdateInterval) {}

    /// The count is 0 at `now`. The samples stay.
    void Restart(float now);
    void Clear() { _speedSamples.clear(); }
    /// Takes a sample if the interval has passed since the last, and says whether it did.
    bool Sample(float now, int64_t count);
    [[nodiscard]] float PerSecond() const;

private:
    size_t _maxSpeedSamples;
    float _speedUpdateInterval;
    std::deque<float> _speedSamples;
    float _lastUpdateTime = 0;
    int64_t _lastCount = 0;
};

}  // namespace lumbra::PatchDownloader
