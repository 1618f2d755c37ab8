#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "base/files/streams.h"

namespace lumbra::ZORVLogger {

/// Appends entries to the daily file of a folder, on a thread of its own. Any thread may use it, and queueing takes no
/// lock. A failure to write goes to the console and costs the entries of that write.
class ZORVLogWriter {
public:
    static constexpr int BATCH_SIZE = 100;
    static constexpr int FLUSH_INTERVAL_MS = 1000;

    /// An entry that is turned into text only when it is written.
    class Item {
    public:
        virtual ~Item() = default;
        virtual void AppendTo(std::string& batch) = 0;

    private:
        friend class ZORVLogWriter;
        Item* _next = nullptr;
    };

    /// Throws IoError when the folder cannot be made.
    explicit ZORVLogWriter(std::string logDirectory);
    ~ZORVLogWriter();

    /// Both drop the entry once the writer is disposed.
    void EnqueueLog(std::string logJson);
    void EnqueueLog(std::unique_ptr<Item> item);

    /// Returns once everything queued before the call is written.
    void Flush();
    /// Ends the thread and writes what is left.
    void Dispose();

private:
    void WriteLoop();
    /// Sleeps for the idle interval, or until disposal.
    void Rest();
    /// False when the queue was empty.
    bool WriteNextBatch();

    // These four need the file lock.
    void CollectQueued();
    std::string TakeBatch();
    /// Gives the reason of a failure.
    [[nodiscard]] std::optional<std::string> Append(const std::string& batch);
    /// Once the queue is written. The same.
    [[nodiscard]] std::optional<std::string> CloseFile();

    const std::string _logDirectory;
    /// What has been queued since the last collection, newest first.
    std::atomic<Item*> _logQueue = nullptr;
    std::atomic<bool> _isDisposed = false;

    /// Held from taking entries until they are written, so that none overtakes another.
    std::mutex _fileLock;
    /// Collected and not yet written, oldest first.
    Item* _collected = nullptr;
    /// The day's file, open while the writer drains the queue: one opening serves every batch of a drain.
    std::optional<base::FileWriter> _file;
    std::string _fileName;

    std::mutex _restLock;
    std::condition_variable _disposal;
    std::thread _writeTask;
};

}  // namespace lumbra::ZORVLogger
