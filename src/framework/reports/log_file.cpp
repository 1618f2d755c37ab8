/*
 * Passes text from the main thread to pool jobs that write it to a file. Log adds to the pending
 * text and submits a job; the first job to run takes all that is pending, and later ones find
 * nothing. Close writes the rest on the calling thread, then closes the writer and gives up the
 * claim on the file.
 */
#include "framework/reports/log_file.h"

#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/scope_guard.h"
#include "base/text/strings.h"
#include "engine/async/pool.h"
#include "engine/loop/console.h"

namespace lumbra::Framework::Log {

/// The file, shared with the pool's jobs. Whoever comes first writes all that is pending, which keeps the order.
class LogFile::Stream {
public:
    explicit Stream(std::string path) : _path(std::move(path)) {
        base::AppendFile(_path, "");
        // The lock belongs to this open descriptor, so it also keeps out a second LogFile in the
        // same process.
        _claim = open(_path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (flock(_claim, LOCK_EX | LOCK_NB) == 0) return;
        close(_claim);
        throw base::IoError("The file \"" + _path + "\" is in use.");
    }

    void Queue(std::string_view text) {
        const std::scoped_lock lock(_pendingLock);
        // An empty text counts as pending too, so Log("") still truncates the old file.
        if (!_pending) _pending.emplace();
        *_pending += text;
    }

    void WritePending() {
        // Held from the taking to the end of the write; otherwise a job with later text could
        // overtake this one. Queue needs only the other lock, so logging does not wait for the
        // disk.
        const std::scoped_lock lock(_fileLock);
        const auto text = TakePending();
        if (!text) return;
        if (!_writer) _writer.emplace(_path, base::FileWriter::Mode::Truncate);
        _writer->Write(*text);
    }

    void Close() {
        // Releases the claim even if a write throws.
        const base::ScopeGuard release([this] { close(_claim); });
        WritePending();
        if (_writer) _writer->Close();
    }

private:
    std::optional<std::string> TakePending() {
        const std::scoped_lock lock(_pendingLock);
        return std::exchange(_pending, std::nullopt);
    }

    const std::string _path;
    /// Holds the lock that keeps a second log off the file.
    int _claim;

    std::mutex _pendingLock;
    std::optional<std::string> _pending;

    std::mutex _fileLock;
    std::optional<base::FileWriter> _writer;
};

LogFile::LogFile(const std::string& filePath) : _stream(std::make_shared<Stream>(filePath)) {}

LogFile::~LogFile() {
    engine::Guarded([this] { Close(); });
}

void LogFile::Replace(std::string_view oldString, std::string_view newString) {
    _buffer = base::Replace(_buffer, oldString, newString);
}

LogFile& LogFile::Log(std::string_view log) {
    if (!_stream) throw base::InvalidOperationError("The log file is closed.");
    _stream->Queue(log);
    // The job shares ownership, so the stream outlives a LogFile that is destroyed before the job
    // runs.
    engine::Pool::Submit([stream = _stream] { stream->WritePending(); });
    return *this;
}

void LogFile::Close() {
    if (const auto stream = std::exchange(_stream, nullptr)) stream->Close();
}

std::string LogFile::Add(std::string text, std::string_view ending) {
    _buffer.append(text).append(ending);
    return text;
}

}  // namespace lumbra::Framework::Log
