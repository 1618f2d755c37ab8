#include "patch/records/record_writer.h"

#include "engine/async/pool.h"
#include "engine/loop/console.h"

namespace lumbra::PatchDownloader {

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
        const Request request = *std::exchange(_waiting, std::nullopt);
        const WriteResult result = co_await engine::RunOnPool([path = request.path, text = request.text, gate = _gate] {
            return WriteBodyNow(path, text(), {.gate = gate});
        });
        engine::Guarded([&] { request.onEnded(result ? std::nullopt : std::optional<Error>(result.message)); });
    }
}

}  // namespace lumbra::PatchDownloader
