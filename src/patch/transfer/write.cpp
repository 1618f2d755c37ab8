/*
 * Puts bodies on the disk through one blocking routine, `WriteBodyNow`, which checks a body,
 * writes it and then commits it under its final name. The asynchronous calls reach it by way of
 * `WriteOnPool`: `WriteAll` makes a `WriteUnder` for each file, which tests the name and hands on
 * to `WriteBody`. A `WriteGate` in the options stands before the commit, so a run that has ended
 * can still stop a write whose bytes are already down.
 */
#include "patch/transfer/write.h"

#include "base/files/paths.h"
#include "engine/async/pool.h"
#include "engine/async/when.h"
#include "framework/files/unix_path.h"

namespace lumbra::PatchDownloader {
namespace {

using enum WriteResult::Kind;

// `written` refers into the frame of `WriteAll`, which stays suspended until these tasks are done;
// without that wait it would dangle.
Task<> WriteOne(Task<WriteResult> write, int index, int& written, Callback<void(int, const WriteResult&)> onEach) {
    const WriteResult result = co_await write;
    if (result) ++written;
    onEach(index, result);
}

template <typename Body>
Task<WriteResult> WriteOnPool(std::string path, Body body, WriteOptions options) {
    // The size is read before the lambda takes the body, since a moved-from body no longer tells
    // it.
    const auto kind = WriteKind(std::string_view(body).size(), options);
    return engine::RunOnPool(
        [path = std::move(path), body = std::move(body), options = std::move(options)]() mutable {
            // Taken out, so that a large body is freed here and not, with the job, on the main thread.
            const Body bytes = std::move(body);
            return WriteBodyNow(path, std::string_view(bytes), options);
        },
        kind);
}

}  // namespace

std::optional<std::string> PathUnder(std::string_view folder, std::string_view name) {
    if (!base::IsInsideFolder(name)) return std::nullopt;
    return UnixPath::Combine(folder, name);
}

engine::Pool::Kind WriteKind(uint64_t bytes, const WriteOptions& options) {
    // A small file's write takes turns, unless it is flushed at once: its flush would hold up every job behind it.
    using enum engine::Pool::Kind;
    // With a deferred flush, 262144 bytes give InTurn and 262145 give Any; a durable write of 10
    // bytes gives Any.
    return bytes <= kSmallFileAtMost && options.flush != base::Flush::Durable ? InTurn : Any;
}

WriteGate::WriteGate() : _state(std::make_shared<State>()) {}

void WriteGate::Close() const {
    // The flag goes up before the wait. A commit that saw it down holds the shared lock, so the
    // exclusive lock waits for it; one that comes later sees it up. The other way round, a commit
    // could slip in between. A commit must not call this itself, as it would wait for its own
    // lock.
    _state->isClosed = true;
    const std::unique_lock waitForThosePassing(_state->passing);
}

WriteResult WriteBodyNow(const std::string& path, std::string_view body, const WriteOptions& options) {
    try {
        // The check comes before a file is made, so a refused body leaves the target as it was.
        if (auto objection = options.check(body)) return {RefusedBody, std::move(*objection)};
        // Without a gate nothing closes it.
        const auto pass = [&](const auto& commit) {
            if (options.gate) return options.gate->Pass(commit);
            commit();
            return true;
        };
        const auto abandoned = [] { return WriteResult{Abandoned, "The download has ended."}; };
        if (auto file = base::NewFile::TryCreate(path)) {
            file->Write(body, options.flush);
            bool isNamed = false;
            if (!pass([&] { isNamed = file->Commit(options.flush); })) return abandoned();
            // When the commit reports that the file got no name, the body is written again below,
            // as a staged file.
            if (isNamed) return {};
        }
        base::StagedFile file(path);
        file.Write(body, options.flush);
        if (!pass([&] { file.Commit(options.flush); })) return abandoned();
        return {};
    } catch (const std::exception& error) {
        return {Failed, error.what()};
    }
}

Task<WriteResult> WriteBody(std::string path, std::string body, WriteOptions options) {
    // A body to be checked waits in the MD5 lanes meanwhile, so that the checks of other bodies hash it beside theirs.
    if (options.check) return WriteOnPool(std::move(path), base::OfferedBytes(std::move(body)), std::move(options));
    return WriteOnPool(std::move(path), std::move(body), std::move(options));
}

Task<WriteResult> WriteBody(std::string path, base::OfferedBytes body, WriteOptions options) {
    return WriteOnPool(std::move(path), std::move(body), std::move(options));
}

Task<WriteResult> WriteUnder(std::string folder, std::string name, std::string body, WriteOptions options) {
    auto path = PathUnder(folder, name);
    if (!path) co_return {RefusedName, "The name does not lie inside the output folder: " + name};
    co_return co_await WriteBody(std::move(*path), std::move(body), std::move(options));
}

Task<int> WriteAll(std::string folder, std::vector<NamedBody> files, WriteOptions options,
                   Callback<void(int, const WriteResult&)> onEach) {
    int written = 0;
    std::vector<Task<>> writes;
    for (NamedBody& file : files) {
        auto write = WriteUnder(folder, std::move(file.name), std::move(file.body), options);
        // The index is the size before the push, so the first file gets 0.
        writes.push_back(WriteOne(std::move(write), static_cast<int>(writes.size()), written, onEach));
    }
    co_await engine::WhenAll(std::move(writes));
    co_return written;
}

}  // namespace lumbra::PatchDownloader
