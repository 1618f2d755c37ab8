/*
 * Carries log entries from any thread to a dated file by way of two linked lists. Producers push
 * onto a lock-free stack; the holder of the file lock takes that stack whole, turns it into a list
 * that runs oldest first, and writes it in batches. The background thread and Flush share these
 * steps, so the lock keeps their output from mixing. When nothing is left, the thread closes the
 * file and rests.
 */
#include "framework/log/zorv_log_writer.h"

#include <utility>

#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/text/format.h"
#include "base/time/date_time.h"
#include "engine/loop/console.h"

namespace lumbra::ZORVLogger {
namespace {

class TextItem final : public ZORVLogWriter::Item {
public:
    explicit TextItem(std::string text) : _text(std::move(text)) {}
    void AppendTo(std::string& batch) override { batch += _text; }

private:
    std::string _text;
};

}  // namespace

ZORVLogWriter::ZORVLogWriter(std::string logDirectory) : _logDirectory(std::move(logDirectory)) {
    base::CreateFolder(_logDirectory);
    // Started last, because the loop uses the other members at once and needs the folder to exist.
    _writeTask = std::thread(&ZORVLogWriter::WriteLoop, this);
}

ZORVLogWriter::~ZORVLogWriter() {
    Dispose();
    // Another thread may have queued an entry just as the writer was disposed.
    Flush();
}

void ZORVLogWriter::EnqueueLog(std::string logJson) { EnqueueLog(std::make_unique<TextItem>(std::move(logJson))); }

void ZORVLogWriter::EnqueueLog(std::unique_ptr<Item> item) {
    if (_isDisposed) return;
    Item* newest = item.release();
    newest->_next = _logQueue.load(std::memory_order_relaxed);
    // A failed exchange stores the current head in newest->_next, so the next try is already
    // linked and the loop needs no body. The release order pairs with the acquire in
    // CollectQueued, which makes the entry's contents visible to the thread that takes it.
    while (!_logQueue.compare_exchange_weak(newest->_next, newest, std::memory_order_release)) {
    }
}

void ZORVLogWriter::Flush() {
    std::optional<std::string> failure;
    const auto writeCollected = [&] {
        while (_collected) {
            if (auto reason = Append(TakeBatch())) failure = std::move(reason);
        }
    };
    std::unique_lock lock(_fileLock);
    // Leftovers go first: CollectQueued pushes onto the front of _collected, so newer entries
    // would otherwise come out ahead of them.
    writeCollected();
    CollectQueued();
    writeCollected();
    if (auto reason = CloseFile()) failure = std::move(reason);
    // The console's listeners may run on this thread, and flush or end the log themselves.
    lock.unlock();
    if (failure) engine::Console::Error("[ZORVLogger] Failed to write log (sync): " + *failure);
}

void ZORVLogWriter::Dispose() {
    {
        // Rest tests the flag under this lock. Without it, the flag could be set and the notice
        // sent between that test and the wait, and the join would last a whole interval.
        const std::scoped_lock lock(_restLock);
        if (_isDisposed.exchange(true)) return;
    }
    _disposal.notify_one();
    _writeTask.join();
    Flush();
}

void ZORVLogWriter::WriteLoop() {
    while (!_isDisposed) {
        try {
            // A backlog is written without rests: 250 entries go out as 100, 100 and 50, and the
            // fourth call finds none.
            if (WriteNextBatch()) continue;
        } catch (const std::exception& error) {
            engine::Console::Error(base::Concat("[ZORVLogger] Write loop error: ", error.what()));
        }
        std::optional<std::string> failure;
        {
            const std::scoped_lock lock(_fileLock);
            failure = CloseFile();
        }
        // Without the lock: the console's listeners may run on this thread, and flush the log themselves.
        if (failure) engine::Console::Error("[ZORVLogger] Failed to write log: " + *failure);
        Rest();
    }
}

void ZORVLogWriter::Rest() {
    std::unique_lock lock(_restLock);
    _disposal.wait_for(lock, std::chrono::milliseconds(FLUSH_INTERVAL_MS), [this] { return _isDisposed.load(); });
}

bool ZORVLogWriter::WriteNextBatch() {
    std::optional<std::string> failure;
    {
        const std::scoped_lock lock(_fileLock);
        if (!_collected) CollectQueued();
        if (!_collected) return false;
        failure = Append(TakeBatch());
    }
    if (failure) engine::Console::Error("[ZORVLogger] Failed to write log: " + *failure);
    return true;
}

void ZORVLogWriter::CollectQueued() {
    // Reverses the stack while moving it: C, B, A from the newest becomes A, B, C.
    for (Item* item = _logQueue.exchange(nullptr, std::memory_order_acquire); item;) {
        Item* const older = std::exchange(item->_next, _collected);
        _collected = std::exchange(item, older);
    }
}

std::string ZORVLogWriter::TakeBatch() {
    std::string batch;
    for (int taken = 0; _collected && taken < BATCH_SIZE; ++taken) {
        const std::unique_ptr<Item> item(std::exchange(_collected, _collected->_next));
        item->AppendTo(batch);
        batch += '\n';
    }
    return batch;
}

std::optional<std::string> ZORVLogWriter::Append(const std::string& batch) {
    std::optional<std::string> failure;
    try {
        std::string name = base::Format("ZORV_{0:yyyyMMdd}.log", base::DateTime::Now());
        // The last day's file is closed where its late errors are heard; they cost this batch nothing.
        if (name != _fileName) failure = CloseFile();
        if (!_file) {
            _file.emplace(base::JoinPath(_logDirectory, name), base::FileWriter::Mode::Append);
            _fileName = std::move(name);
        }
        _file->Write(batch);
        return failure;
    } catch (const std::exception& error) {
        // With the file dropped, the next batch opens it afresh.
        _file.reset();
        return error.what();
    }
}

std::optional<std::string> ZORVLogWriter::CloseFile() {
    if (!_file) return std::nullopt;
    try {
        _file->Close();
        _file.reset();
        return std::nullopt;
    } catch (const std::exception& error) {
        _file.reset();
        return error.what();
    }
}

}  // namespace lumbra::ZORVLogger
