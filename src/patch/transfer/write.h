#pragma once

#include <atomic>
#include <concepts>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/crypto/md5_stream.h"
#include "base/files/streams.h"
#include "engine/async/pool.h"
#include "framework/vocabulary.h"

// How every downloaded body reaches the disk: on the pool, so that the target is always wholly old, wholly new or
// absent. A new file is written where it stays, without a name until it is whole; one that replaces another is written
// beside it and then renamed. Nothing here logs or throws; the caller is told what happened.

namespace lumbra::PatchDownloader {

/// Where a name from a manifest lies in `folder`. Absent for one that is empty, rooted or leads out of the folder.
[[nodiscard]] std::optional<std::string> PathUnder(std::string_view folder, std::string_view name);

/// Lets a run that has ended keep its late writes from replacing anything. Copies share the gate. Any thread.
class WriteGate {
public:
    WriteGate();

    /// Once this returns, no file is put in place through the gate.
    void Close() const;
    /// Runs `commit` unless the gate is closed, and says whether it did.
    template <std::invocable Commit>
    bool Pass(const Commit& commit) const {
        const std::shared_lock lock(_state->passing);
        if (_state->isClosed) return false;
        commit();
        return true;
    }

private:
    struct State {
        std::atomic<bool> isClosed = false;
        std::shared_mutex passing;
    };
    std::shared_ptr<State> _state;
};

/// Gives what is wrong with a body, or nothing. It runs on the pool.
using BodyCheck = Callback<std::optional<std::string>(std::string_view body)>;

struct WriteOptions {
    BodyCheck check;
    std::optional<WriteGate> gate;
    /// A run flushes once, before it records its files.
    base::Flush flush = base::Flush::Deferred;
};

struct WriteResult {
    enum class Kind { Written, RefusedName, RefusedBody, Failed, Abandoned };

    Kind kind = Kind::Written;
    /// Empty when the file was written.
    std::string message;

    explicit operator bool() const { return kind == Kind::Written; }
};

/// A file this small costs more to make than its bytes do: it is fetched whole rather than streamed, and its write
/// takes turns with the others like it.
inline constexpr uint64_t kSmallFileAtMost = 256 << 10;

/// How the write of a body of at most `bytes` runs beside the other jobs of the pool.
[[nodiscard]] engine::Pool::Kind WriteKind(uint64_t bytes, const WriteOptions& options);

/// Makes the missing folders. It blocks, on any thread.
[[nodiscard]] WriteResult WriteBodyNow(const std::string& path, std::string_view body,
                                       const WriteOptions& options = {});

Task<WriteResult> WriteBody(std::string path, std::string body, WriteOptions options = {});
/// The same for a body that waits in the MD5 lanes, for a check of its digest.
Task<WriteResult> WriteBody(std::string path, base::OfferedBytes body, WriteOptions options = {});
/// The same for a name from outside.
Task<WriteResult> WriteUnder(std::string folder, std::string name, std::string body, WriteOptions options = {});

struct NamedBody {
    std::string name;
    std::string body;
};

/// Writes the files side by side and gives the count written. `onEach` hears of each, by its index, on the main thread.
Task<int> WriteAll(std::string folder, std::vector<NamedBody> files, WriteOptions options = {},
                   Callback<void(int index, const WriteResult& result)> onEach = nullptr);

}  // namespace lumbra::PatchDownloader
