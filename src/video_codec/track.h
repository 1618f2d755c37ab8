#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The codecs take about as long to load as the rest of the player takes to start. So nobody links this library: the
// engine opens it when the first video is played, and looks up `kEntryPoint`.
namespace video_codec {

/// A picture or a stretch of sound.
struct Frame {
    /// In seconds from the beginning of the file.
    double start = 0;
    double end = 0;

    int width = 0;
    int height = 0;
    /// Four bytes a pixel, rows from the top down.
    std::vector<std::uint8_t> rgba;

    int frequency = 0;
    /// Left and right values in turn.
    std::vector<float> stereo;
};

enum class TrackKind { Pictures, Sound };

/// Decodes one track of a file, front to back. One thread at a time.
class Track {
public:
    virtual ~Track() = default;

    /// Absent at the end. Throws FormatError.
    [[nodiscard]] virtual std::optional<Frame> Next() = 0;
};

/// Opens the first track of that kind; null when the file has none. Throws FormatError. Any thread.
using OpenTrack = std::unique_ptr<Track> (*)(std::shared_ptr<const std::string> file, TrackKind kind);

/// The name of the library's variable of the type `OpenTrack`.
inline constexpr char kEntryPoint[] = "kOpenVideoTrack";

}  // namespace video_codec
