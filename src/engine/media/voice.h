#pragma once

#include <cstdint>
#include <span>

namespace engine {

/// One stream of stereo sound to the sound device, which mixes it with the others. Main thread only.
class Voice {
public:
    /// On a machine without a sound device the voice stays closed, and takes and drops what it is given.
    explicit Voice(int frequency);
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;
    ~Voice();

    [[nodiscard]] bool IsOpen() const { return _device != 0; }
    [[nodiscard]] int Frequency() const { return _frequency; }
    [[nodiscard]] double QueuedSeconds() const;
    /// True once all that it was given has been heard, and nothing has come for a while.
    [[nodiscard]] bool IsIdle() const;
    void Queue(std::span<const float> stereo);

private:
    int _frequency;
    uint32_t _device = 0;
    /// On the unscaled clock.
    double _lastQueued = 0;
};

}  // namespace engine
