/*
 * Decodes one video or audio track of a file held in memory, through the FFmpeg libraries, into
 * RGBA pictures or stereo floats. Open builds a FileTrack, whose demuxer reads the bytes through
 * MemoryInput, and Select finds the stream and opens its decoder; Next relies on Select having
 * returned true. Each Next takes one decoded frame, feeding packets as long as the decoder asks
 * for them, and converts it. Error codes and null allocations go through Check, which turns them
 * into FormatError.
 */
#include "video_codec/track.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "base/exception.h"

namespace video_codec {
namespace {

/// Frees with one of the functions that take the address of the pointer.
template <auto Free>
struct FreeWith {
    // The pointer comes by value, so the library's function nulls only this copy.
    void operator()(auto* object) const { Free(&object); }
};

template <class T, auto Free>
using Owned = std::unique_ptr<T, FreeWith<Free>>;

// The demuxer may have replaced the buffer it was given, so the current one is freed through the
// context, and before it, since avio_context_free leaves the buffer alone.
void FreeInput(AVIOContext** input) {
    av_freep(&(*input)->buffer);
    avio_context_free(input);
}

// Adapts sws_freeContext, which takes the pointer itself, to FreeWith, which passes its address.
void FreeScaler(SwsContext** scaler) { sws_freeContext(*scaler); }

// Results from zero up are successes and may carry a value, so they are handed back.
int Check(int result) {
    if (result >= 0) return result;
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, text, sizeof text);
    throw base::FormatError(text);
}

template <class T>
T* Check(T* made) {
    if (!made) Check(AVERROR(ENOMEM));
    return made;
}

/// Lets the demuxer read a file in memory.
class MemoryInput {
public:
    // The context keeps the address of this object for its callbacks, so the object must stay
    // where it was built. FileTrack holds it as a member and is itself made on the heap.
    explicit MemoryInput(std::shared_ptr<const std::string> file) : _file(std::move(file)) {
        constexpr int kBufferSize = 32 * 1024;
        auto* buffer = static_cast<unsigned char*>(Check(av_malloc(kBufferSize)));
        _context.reset(Check(avio_alloc_context(buffer, kBufferSize, 0, this, &Read, nullptr, &Seek)));
    }

    [[nodiscard]] AVIOContext* Context() const { return _context.get(); }

private:
    static int Read(void* opaque, uint8_t* into, int wanted) {
        auto& self = *static_cast<MemoryInput*>(opaque);
        // Copies what is left when that is less than wanted. With 100 bytes and the position at
        // 90, a call for 32 gives 10, and the next one gives AVERROR_EOF. A position beyond the
        // size would make copy throw; Seek refuses such offsets.
        const size_t count = self._file->copy(reinterpret_cast<char*>(into), wanted, self._position);
        self._position += count;
        return count > 0 ? static_cast<int>(count) : AVERROR_EOF;
    }

    static int64_t Seek(void* opaque, int64_t offset, int whence) {
        auto& self = *static_cast<MemoryInput*>(opaque);
        const auto size = static_cast<int64_t>(self._file->size());
        // A question about the length, which must not move the position.
        if (whence == AVSEEK_SIZE) return size;
        // AVSEEK_FORCE is only a hint and is masked off; what remains must be an absolute seek.
        // The offset may equal the size, after which Read reports the end.
        if ((whence & ~AVSEEK_FORCE) != SEEK_SET || offset < 0 || offset > size) return AVERROR(EINVAL);
        self._position = offset;
        return offset;
    }

    std::shared_ptr<const std::string> _file;
    size_t _position = 0;
    Owned<AVIOContext, FreeInput> _context;
};

float ValueOf(const AVFrame& sound, int channel, int sample) {
    const auto format = static_cast<AVSampleFormat>(sound.format);
    const bool planar = av_sample_fmt_is_planar(format) != 0;
    // Planar formats have a plane for each channel; packed ones interleave the channels in the
    // first plane. In packed stereo, sample 3 of channel 1 is at 3 * 2 + 1 = 7.
    const uint8_t* values = sound.extended_data[planar ? channel : 0];
    const int index = planar ? sample : sample * sound.ch_layout.nb_channels + channel;
    switch (av_get_packed_sample_fmt(format)) {
        // Integers are divided by half their range to land between -1 and 1. Unsigned bytes are
        // centred on 128, so 0 becomes -1 and 192 becomes 0.5.
        case AV_SAMPLE_FMT_U8: return static_cast<float>(values[index] - 128) / 0x1p7f;
        case AV_SAMPLE_FMT_S16: return static_cast<float>(reinterpret_cast<const int16_t*>(values)[index]) / 0x1p15f;
        case AV_SAMPLE_FMT_S32: return static_cast<float>(reinterpret_cast<const int32_t*>(values)[index]) / 0x1p31f;
        case AV_SAMPLE_FMT_FLT: return reinterpret_cast<const float*>(values)[index];
        case AV_SAMPLE_FMT_DBL: return static_cast<float>(reinterpret_cast<const double*>(values)[index]);
        default: throw base::FormatError("The sound has an unknown sample format.");
    }
}

/// Of more than two channels, the front pair is heard.
void TakeSound(const AVFrame& sound, Frame& frame) {
    if (sound.sample_rate < 1 || sound.ch_layout.nb_channels < 1) throw base::FormatError("The sound has no shape.");
    // Mono gives 0 here, so its one channel is heard on both sides.
    const int right = std::min(1, sound.ch_layout.nb_channels - 1);
    frame.frequency = sound.sample_rate;
    frame.end = frame.start + static_cast<double>(sound.nb_samples) / sound.sample_rate;
    frame.stereo.reserve(2 * static_cast<size_t>(sound.nb_samples));
    for (int i = 0; i < sound.nb_samples; ++i) {
        frame.stereo.insert(frame.stereo.end(), {ValueOf(sound, 0, i), ValueOf(sound, right, i)});
    }
}

/// Each track has a demuxer of its own, so that neither waits for the other, however the file interleaves them.
class FileTrack final : public Track {
public:
    explicit FileTrack(std::shared_ptr<const std::string> file) : _input(std::move(file)) {
        AVFormatContext* format = Check(avformat_alloc_context());
        // With pb set before opening, the demuxer reads from memory and opens nothing by name.
        format->pb = _input.Context();
        // A playlist could name other files and hosts.
        format->protocol_whitelist = av_strdup("none");
        Check(avformat_open_input(&format, "", nullptr, nullptr));
        // Ownership is taken only now, because avformat_open_input frees the context itself when
        // it fails; an earlier reset would free it twice.
        _format.reset(format);
        Check(avformat_find_stream_info(format, nullptr));
    }

    /// False without such a stream.
    bool Select(AVMediaType type) {
        // The first stream of the type wins. The loop still runs to the end so that the demuxer
        // can drop the packets of all the others.
        for (unsigned i = 0; i < _format->nb_streams; ++i) {
            AVStream* stream = _format->streams[i];
            if (!_stream && stream->codecpar->codec_type == type) _stream = stream;
            if (stream != _stream) stream->discard = AVDISCARD_ALL;
        }
        if (!_stream) return false;
        const AVCodec* codec = avcodec_find_decoder(_stream->codecpar->codec_id);
        if (!codec) Check(AVERROR_DECODER_NOT_FOUND);
        _decoder.reset(Check(avcodec_alloc_context3(codec)));
        Check(avcodec_parameters_to_context(_decoder.get(), _stream->codecpar));
        // The codec parameters don't carry the unit of the packets' timestamps, so it is set here,
        // before the decoder opens.
        _decoder->pkt_timebase = _stream->time_base;
        // The caller is a worker already.
        _decoder->thread_count = 1;
        Check(avcodec_open2(_decoder.get(), codec, nullptr));
        return true;
    }

    std::optional<Frame> Next() override {
        // AVERROR(EAGAIN) asks for more input. One packet may yield no frame or several, hence the
        // loop.
        int result = 0;
        while ((result = avcodec_receive_frame(_decoder.get(), _decoded.get())) == AVERROR(EAGAIN)) FeedDecoder();
        if (result == AVERROR_EOF) return std::nullopt;
        Check(result);

        // The start has to be known first, as both conversions add the duration to it.
        Frame frame{.start = StartOf(*_decoded)};
        if (_decoder->codec_type == AVMEDIA_TYPE_VIDEO) {
            TakePicture(*_decoded, frame);
        } else {
            TakeSound(*_decoded, frame);
        }
        _reached = frame.end;
        return frame;
    }

private:
    // Sends the next packet of the chosen stream. At the end of the file it sends null instead,
    // which makes the decoder give out the frames it still holds and then report AVERROR_EOF.
    void FeedDecoder() {
        int result = 0;
        do {
            av_packet_unref(_packet.get());
            result = av_read_frame(_format.get(), _packet.get());
        } while (result >= 0 && _packet->stream_index != _stream->index);
        if (result != AVERROR_EOF) Check(result);
        Check(avcodec_send_packet(_decoder.get(), result == AVERROR_EOF ? nullptr : _packet.get()));
    }

    // Measures from the start of the file, not of the stream, so that picture and sound keep their
    // offset. With a time base of 1/90000, timestamp 270000 and a file start of 1000000
    // microseconds, that is 3 - 1 = 2 seconds. A frame without a timestamp starts where the last
    // one ended.
    [[nodiscard]] double StartOf(const AVFrame& decoded) const {
        if (decoded.best_effort_timestamp == AV_NOPTS_VALUE) return _reached;
        const int64_t origin = _format->start_time == AV_NOPTS_VALUE ? 0 : _format->start_time;
        return static_cast<double>(decoded.best_effort_timestamp) * av_q2d(_stream->time_base) -
               static_cast<double>(origin) / AV_TIME_BASE;
    }

    void TakePicture(AVFrame& picture, Frame& frame) {
        const AVRational rate = av_guess_frame_rate(_format.get(), _stream, &picture);
        // One frame at the guessed rate, such as 0.04 seconds at 25 a second; 30 a second is
        // assumed when the rate is unknown.
        frame.end = frame.start + (rate.num > 0 && rate.den > 0 ? 1 / av_q2d(rate) : 1.0 / 30);
        frame.width = picture.width;
        frame.height = picture.height;

        // The old scaler is released first because the call either returns it, when nothing has
        // changed, or frees it and makes another.
        _scaler.reset(sws_getCachedContext(_scaler.release(), picture.width, picture.height,
                                           static_cast<AVPixelFormat>(picture.format), picture.width, picture.height,
                                           AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!_scaler) throw base::FormatError("The pictures have an unknown pixel format.");
        const int* colors = sws_getCoefficients(picture.colorspace);
        // The source range follows the picture and the output is full range. Brightness 0 and 1 <<
        // 16, which is 1.0 in fixed point, leave the picture's look unchanged.
        sws_setColorspaceDetails(_scaler.get(), colors, picture.color_range == AVCOL_RANGE_JPEG, colors, 1, 0, 1 << 16,
                                 1 << 16);

        // The scaler writes whole vectors, so it needs rows that are padded and aligned.
        const Owned<AVFrame, av_frame_free> rgba(Check(av_frame_alloc()));
        // The frame is blank, so the scaler allocates rows of its own liking; the copy below drops
        // their padding.
        Check(sws_scale_frame(_scaler.get(), rgba.get(), &picture));
        const int rowSize = 4 * picture.width;
        frame.rgba.resize(static_cast<size_t>(rowSize) * picture.height);
        av_image_copy_plane(frame.rgba.data(), rowSize, rgba->data[0], rgba->linesize[0], rowSize, picture.height);
    }

    // Declared before the demuxer so that it is destroyed after it.
    MemoryInput _input;
    Owned<AVFormatContext, avformat_close_input> _format;
    // Belongs to the demuxer context and is never freed here.
    AVStream* _stream = nullptr;
    Owned<AVCodecContext, avcodec_free_context> _decoder;
    Owned<SwsContext, FreeScaler> _scaler;
    Owned<AVPacket, av_packet_free> _packet{Check(av_packet_alloc())};
    Owned<AVFrame, av_frame_free> _decoded{Check(av_frame_alloc())};
    double _reached = 0;
};

std::unique_ptr<Track> Open(std::shared_ptr<const std::string> file, TrackKind kind) {
    // Failures are thrown; the codecs' own remarks would go past the console.
    [[maybe_unused]] static const bool kSilenced = (av_log_set_level(AV_LOG_QUIET), true);
    auto track = std::make_unique<FileTrack>(std::move(file));
    if (!track->Select(kind == TrackKind::Pictures ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO)) return nullptr;
    return track;
}

}  // namespace

// A plain constant would have internal linkage. The linkage specification exports it under its
// bare name, which has to stay equal to kEntryPoint.
extern "C" const OpenTrack kOpenVideoTrack = &Open;

}  // namespace video_codec
