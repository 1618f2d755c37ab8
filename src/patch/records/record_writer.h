#pragma once

#include <optional>
#include <string>

#include "engine/async/routine.h"
#include "framework/error.h"
#include "framework/vocabulary.h"
#include "patch/transfer/write.h"

namespace lumbra::PatchDownloader {

/// Keeps a file that is saved again and again, such as the progress file, up to date without holding up the main
/// thread. One save is under way at a time, and a newer one replaces one that still waits; after each write the writer
/// rests a little before the next. Main thread only.
class RecordWriter {
public:
    ~RecordWriter() { Discard(); }

    /// `text` runs on the pool, so it must own what it reads. `onEnded` runs on the main thread, unless the save was
    /// replaced or discarded; it is for logging, and must not discard or destroy the writer.
    void Save(std::string path, Callback<std::string()> text, Callback<void(const std::optional<Error>&)> onEnded);

    /// Ends when no save is waiting or under way.
    Task<> WhenIdle() const;

    /// No save asked for so far touches the file after this call. Call it before deleting the file.
    void Discard();

private:
    struct Request {
        std::string path;
        Callback<std::string()> text;
        Callback<void(const std::optional<Error>&)> onEnded;
    };

    Task<> WriteWaiting();

    std::optional<Request> _waiting;
    /// The real time before which no write begins.
    double _restUntil = 0;
    WriteGate _gate;
    engine::Routine _writing;
    engine::RoutineHost _host;
};

}  // namespace lumbra::PatchDownloader
