// Writes the video that "support/engine/test_video.h" describes.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

// The colour planes have half the size each way, so both sides must be even: 68 by 34 gives planes
// of 34 by 17.
constexpr int kWidth = 68;
constexpr int kHeight = 34;
constexpr int kRate = 10;
constexpr int kPictures = 9;
constexpr int kFrequency = 8000;

void Check(int result) {
    if (result >= 0) return;
    std::fprintf(stderr, "make_video: error %d\n", result);
    std::exit(1);
}

// One track of the output file. It owns its codec context only: the file frees the stream, and
// does so in main before the encoders are destroyed. Both encoders must exist before the header is
// written, and be ended before the trailer.
class Encoder {
public:
    Encoder(AVFormatContext* file, AVCodecID codec, void (*configure)(AVCodecContext&))
        : _file(file),
          _stream(avformat_new_stream(file, nullptr)),
          _codec(avcodec_alloc_context3(avcodec_find_encoder(codec))) {
        // Puts the codec's setup data in the file's header instead of the packets. It has to be
        // set before the codec is opened, and the parameters are copied after that, when the data
        // exists.
        _codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        configure(*_codec);
        Check(avcodec_open2(_codec, nullptr, nullptr));
        Check(avcodec_parameters_from_context(_stream->codecpar, _codec));
    }
    Encoder(const Encoder&) = delete;
    ~Encoder() { avcodec_free_context(&_codec); }

    /// Takes the frame over. Null ends the track.
    void Write(AVFrame* frame) {
        Check(avcodec_send_frame(_codec, frame));
        av_frame_free(&frame);
        AVPacket* packet = av_packet_alloc();
        while (avcodec_receive_packet(_codec, packet) == 0) {
            // Done before the rescaling, while one unit is still a tick of the codec, which for
            // the video is a whole picture of 1/10 s.
            if (packet->duration == 0) packet->duration = 1;
            // The muxer may have chosen another time base for the stream when it wrote the header.
            av_packet_rescale_ts(packet, _codec->time_base, _stream->time_base);
            packet->stream_index = _stream->index;
            Check(av_interleaved_write_frame(_file, packet));
        }
        av_packet_free(&packet);
    }

private:
    AVFormatContext* _file;
    AVStream* _stream;
    AVCodecContext* _codec;
};

AVFrame* Picture(int index) {
    constexpr int kRedGreenBlue[3][3] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}};
    AVFrame* picture = av_frame_alloc();
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = kWidth;
    picture->height = kHeight;
    picture->pts = index;
    Check(av_frame_get_buffer(picture, 0));
    for (int plane = 0; plane < 3; ++plane) {
        const size_t rows = plane == 0 ? kHeight : kHeight / 2;
        // Pictures 0 to 2 take the first row, 3 to 5 the second and 6 to 8 the third, so the index
        // must stay below 9. The padding at the end of each line is filled too.
        std::memset(picture->data[plane], kRedGreenBlue[index / 3][plane], picture->linesize[plane] * rows);
    }
    return picture;
}

AVFrame* Tone(int firstSample) {
    AVFrame* sound = av_frame_alloc();
    sound->format = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&sound->ch_layout, 1);
    sound->nb_samples = 1024;
    sound->pts = firstSample;
    Check(av_frame_get_buffer(sound, 0));
    auto* values = reinterpret_cast<float*>(sound->data[0]);
    // The phase counts from the start of the track, so the wave runs on smoothly from one frame to
    // the next.
    for (int i = 0; i < sound->nb_samples; ++i) values[i] = std::sin(static_cast<float>(firstSample + i) / 3) / 2;
    return sound;
}

}  // namespace

int main(int count, char** arguments) {
    if (count != 2) return 2;
    av_log_set_level(AV_LOG_ERROR);
    AVFormatContext* file = nullptr;
    Check(avformat_alloc_output_context2(&file, nullptr, nullptr, arguments[1]));
    Encoder pictures(file, AV_CODEC_ID_MPEG4, [](AVCodecContext& codec) {
        codec.width = kWidth;
        codec.height = kHeight;
        codec.pix_fmt = AV_PIX_FMT_YUV420P;
        codec.time_base = {1, kRate};
        codec.gop_size = 3;
    });
    Encoder sound(file, AV_CODEC_ID_AAC, [](AVCodecContext& codec) {
        codec.sample_fmt = AV_SAMPLE_FMT_FLTP;
        codec.sample_rate = kFrequency;
        codec.bit_rate = 32000;
        av_channel_layout_default(&codec.ch_layout, 1);
        codec.time_base = {1, kFrequency};
    });

    Check(avio_open(&file->pb, arguments[1], AVIO_FLAG_WRITE));
    Check(avformat_write_header(file, nullptr));
    for (int i = 0; i < kPictures; ++i) pictures.Write(Picture(i));
    // 8000 * 9 / 10 is 7200 samples, so the starts run from 0 to 7168: eight frames, or 1.024 s, a
    // little longer than the pictures.
    for (int i = 0; i < kFrequency * kPictures / kRate; i += 1024) sound.Write(Tone(i));
    pictures.Write(nullptr);
    sound.Write(nullptr);
    Check(av_write_trailer(file));
    Check(avio_closep(&file->pb));
    avformat_free_context(file);
}
