#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/routine.h"
#include "video_codec/track.h"

namespace engine {

/// An open video and the place in it. Workers decode a little ahead of that place, and past the end into the next
/// pass, so that a loop has no gap. Owned by a video player. Main thread only.
class Playback {
public:
    using Frame = video_codec::Frame;
    using File = std::shared_ptr<const std::string>;

    /// What is due after a step of the clock.
    struct Step {
        std::optional<Frame> picture;
        std::vector<Frame> sounds;
        /// The place is back at the beginning.
        bool reachedEnd = false;
    };

    explicit Playback(const File& file) { Open(file); }
    explicit Playback(std::string url) { _routines.Start(Fetch(std::move(url))); }

    /// True once the first pictures and sounds are decoded.
    [[nodiscard]] bool IsReady() const { return _pictures.hasDelivered && _sounds.hasDelivered; }
    /// Why it cannot go on.
    [[nodiscard]] const std::optional<std::string>& Failure() const { return _failure; }
    [[nodiscard]] double Seconds() const { return _seconds; }

    /// The clock waits for pictures that are late, and no picture is given twice.
    [[nodiscard]] Step Advance(double seconds);

private:
    class Reader;

    struct Decoded {
        Frame frame;
        /// How often the track had ended before this frame.
        int pass = 0;
    };

    struct Feed {
        /// How many frames to hold ready.
        size_t lead = 0;
        std::shared_ptr<Reader> reader;
        std::deque<Decoded> ready;
        bool isFilling = false;
        bool hasDelivered = false;
    };

    Task<> Fetch(std::string url);
    void Open(const File& file);
    void TopUp(Feed& feed);
    Task<> Fill(Feed* feed);
    /// The next frame that starts by `seconds` in this pass.
    std::optional<Frame> TakeDue(Feed& feed, double seconds) const;

    Feed _pictures{.lead = 6};
    Feed _sounds{.lead = 32};
    std::optional<std::string> _failure;
    double _seconds = 0;
    /// When the picture that was given last has had its time.
    double _pictureEnd = 0;
    int _pass = 0;
    RoutineHost _routines;
};

}  // namespace engine
