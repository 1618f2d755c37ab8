/*
 * Decodes the pictures and sounds of a video ahead of time and hands them out by a clock. The file
 * goes to two readers, one for each track, and jobs on the worker pool move frames from a reader
 * into the queue of its feed. Advance moves the clock, takes what is due and starts new jobs where
 * a queue has run low. Frames carry the number of their pass, which keeps the end of one loop
 * apart from the start of the next.
 */
#include "engine/media/playback.h"

#include <algorithm>

#include <dlfcn.h>

#include "base/exception.h"
#include "engine/async/pool.h"
#include "engine/net/url.h"
#include "engine/net/web_request.h"

namespace engine {
namespace {

using video_codec::TrackKind;

/// The library lies beside the engine's, and stays loaded.
video_codec::OpenTrack LoadCodec() {
    Dl_info engine{};
    // Asking for the address of a function in this library yields the path of the library itself.
    dladdr(reinterpret_cast<void*>(&LoadCodec), &engine);
    std::string path = engine.dli_fname;
    path.replace(path.rfind('/') + 1, std::string::npos, "liblumbra_video_codec.so");

    void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    // The symbol is a variable that holds the function pointer, so it is read through, not cast to
    // a function. The error text below serves a failure of either call.
    const void* entryPoint = library ? dlsym(library, video_codec::kEntryPoint) : nullptr;
    if (!entryPoint) throw base::IoError(dlerror());
    return *static_cast<const video_codec::OpenTrack*>(entryPoint);
}

}  // namespace

/// Reads a track over and over. Only the one job that is out for its feed touches it.
class Playback::Reader {
public:
    Reader(File file, TrackKind kind) : _file(std::move(file)), _kind(kind) {}

    /// Gives fewer than `count` frames only when there is no such track, or nothing in it.
    std::vector<Decoded> Read(size_t count) {
        // Loaded by the first read, on a worker. If that throws, the next read tries again.
        static const video_codec::OpenTrack open = LoadCodec();
        std::vector<Decoded> frames;
        while (frames.size() < count) {
            std::optional<Frame> frame = _track ? _track->Next() : std::nullopt;
            // Opens the track the first time and again after each end, so the pass goes from -1 to
            // 0 at the first opening. Asked for 5 frames, a track of 3 gives 3 of pass 0 and 2 of
            // pass 1. A fresh track without a frame ends the loop, which would otherwise not
            // finish.
            if (!frame) {
                _track = open(_file, _kind);
                ++_pass;
                if (_track) frame = _track->Next();
            }
            if (!frame) break;
            frames.push_back({std::move(*frame), _pass});
        }
        return frames;
    }

private:
    File _file;
    TrackKind _kind;
    std::unique_ptr<video_codec::Track> _track;
    int _pass = -1;
};

Task<> Playback::Fetch(std::string url) {
    constexpr double kIdleSeconds = 30;
    auto request = co_await net::WebRequest::Get(net::UrlOfPath(url)).SetIdleTimeout(kIdleSeconds);
    if (request.Succeeded()) {
        Open(std::make_shared<const std::string>(request.TakeBody()));
    } else {
        _failure = request.Error();
    }
}

void Playback::Open(const File& file) {
    _pictures.reader = std::make_shared<Reader>(file, TrackKind::Pictures);
    _sounds.reader = std::make_shared<Reader>(file, TrackKind::Sound);
    TopUp(_pictures);
    TopUp(_sounds);
}

void Playback::TopUp(Feed& feed) {
    // The flag allows one job per feed at a time, which is why a reader needs no lock.
    if (feed.reader && !feed.isFilling && feed.ready.size() < feed.lead) _routines.Start(Fill(&feed));
}

Task<> Playback::Fill(Feed* feed) {
    feed->isFilling = true;
    try {
        // A batch is 2 pictures or 10 sounds, so an untouched sound queue grows to 40 before it
        // passes its lead of 32. The job shares ownership of the reader and can finish after the
        // playback is gone.
        while (feed->reader && feed->ready.size() < feed->lead) {
            // Small batches, because nothing of a batch can be shown until all of it is decoded.
            auto frames =
                co_await RunOnPool([reader = feed->reader, count = feed->lead / 3] { return reader->Read(count); });
            if (frames.empty() && feed == &_pictures) throw base::FormatError("The file has no pictures.");
            // A video without sound ends its sound feed here, but still counts as delivered, so
            // that IsReady can become true.
            if (frames.empty()) feed->reader.reset();
            std::move(frames.begin(), frames.end(), std::back_inserter(feed->ready));
            feed->hasDelivered = true;
        }
        feed->isFilling = false;
    } catch (const std::exception& error) {
        // isFilling stays set, so TopUp starts no further job for this feed.
        _failure = error.what();
    }
}

std::optional<Playback::Frame> Playback::TakeDue(Feed& feed, double seconds) const {
    // Sound may last longer than the pictures.
    while (!feed.ready.empty() && feed.ready.front().pass < _pass) feed.ready.pop_front();
    if (feed.ready.empty() || feed.ready.front().pass > _pass || feed.ready.front().frame.start > seconds) return {};
    Frame frame = std::move(feed.ready.front().frame);
    feed.ready.pop_front();
    return frame;
}

Playback::Step Playback::Advance(double seconds) {
    // Enough for the sound device not to run dry between two frames.
    constexpr double kSoundLead = 0.1;

    Step step;
    _seconds += seconds;
    while (auto picture = TakeDue(_pictures, _seconds)) step.picture = std::move(picture);
    if (step.picture) _pictureEnd = step.picture->end;
    // A picture of the next pass at the front shows that this pass has no more to come.
    const bool isLastPicture = !_pictures.ready.empty() && _pictures.ready.front().pass > _pass;
    // With no picture waiting, the clock stops at the end of the last one. Going from 1.95 to 2.05
    // with an end of 2.0, it is set to 2.0. The inner maximum keeps it from falling behind where
    // this step began.
    if (_pictures.ready.empty()) _seconds = std::min(_seconds, std::max(_pictureEnd, _seconds - seconds));

    while (auto sound = TakeDue(_sounds, _seconds + kSoundLead)) step.sounds.push_back(std::move(*sound));

    // The last picture keeps its full time before the clock returns to 0. Raising the pass makes
    // the frames already decoded for the next round available.
    if (isLastPicture && _seconds >= _pictureEnd) {
        step.reachedEnd = true;
        _seconds = _pictureEnd = 0;
        ++_pass;
    }
    TopUp(_pictures);
    TopUp(_sounds);
    return step;
}

}  // namespace engine
