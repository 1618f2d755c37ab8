#include "patch/records/record_writer.h"

#include <algorithm>

#include "engine/async/pool.h"
#include "engine/async/waits.h"
#include "engine/loop/console.h"
#include "engine/loop/time.h"

namespace lumbra::PatchDownloader {
namespace {

/// Saves that come faster than they are written, or nearly, would take a core and the disk from the files that they
/// record: a record of many names is written whole every ten files. So they get a fifth of the time at most, and come
/// at most about fifty times a second, though none is held back for long.
double RestAfter(double secondsOfWriting) { return std::clamp(4 * secondsOfWriting, 0.02, 0.1); }

}  // namespace

void RecordWriter::Save(std::string path, Callback<std::string()> text,
                        Callback<void(const std::optional<Error>&)> onEnded) {
    _waiting = Request{std::move(path), std::move(text), std::move(onEnded)};
    if (!_writing.IsRunning()) _writing = _host.Start(WriteWaiting());
}

Task<> RecordWriter::WhenIdle() const {
    while (_writing.IsRunning()) co_await engine::Routine(_writing);
}

void RecordWriter::Discard() {
    _waiting.reset();
    std::exchange(_gate, {}).Close();
    _host.StopAll();
}

Task<> RecordWriter::WriteWaiting() {
    while (_waiting) {
        // The rest holds from the end of the last write, whether or not the next save was asked for by then.
        if (const double rest = _restUntil - engine::Time::Real(); rest > 0) co_await engine::DelayUnscaled(rest);
        if (!_waiting) break;
        const Request request = *std::exchange(_waiting, std::nullopt);
        const double began = engine::Time::Real();
        const WriteResult result = co_await engine::RunOnPool([path = request.path, text = request.text, gate = _gate] {
            return WriteBodyNow(path, text(), {.gate = gate, .flush = base::Flush::Lazy});
        });
        engine::Guarded([&] { request.onEnded(result ? std::nullopt : std::optional<Error>(result.message)); });
        const double ended = engine::Time::Real();
        _restUntil = ended + RestAfter(ended - began);
    }
}

}  // namespace lumbra::PatchDownloader
