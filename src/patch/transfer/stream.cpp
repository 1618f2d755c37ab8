#include "patch/transfer/stream.h"

#include <algorithm>

#include "base/crypto/digest.h"
#include "base/crypto/md5_stream.h"
#include "base/exception.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/text/strings.h"
#include "engine/async/pool.h"
#include "engine/net/download_handler.h"
#include "engine/net/web_request.h"
#include "framework/net/body_ceiling.h"
#include "framework/net/body_floor.h"
#include "patch/transfer/fetch.h"

namespace lumbra::PatchDownloader {
namespace {

using engine::net::RangeAnswer;
using enum WriteResult::Kind;

constexpr std::string_view kPartialEnd = ".partial~";
constexpr int kRangeNotSatisfiable = 416;

std::string WrongLengthText() { return MismatchText(base::Integrity::WrongLength); }

/// Takes the body on the pool: into the file beside the target, checked as it grows and when it is whole.
class FileSink final : public engine::net::DownloadHandler {
public:
    FileSink(StreamTarget target, uint64_t kept, const StreamOptions& options)
        : _target(std::move(target)), _kept(kept), _gate(options.gate.value_or(WriteGate())), _flush(options.flush) {
        if (base::IsMd5Hex(Trim(_target.expected.hash))) _digest.emplace();
    }

    /// Set once it has judged the body, or failed to write it.
    [[nodiscard]] const std::optional<WriteResult>& Verdict() const { return _verdict; }

    bool OnHead(const engine::net::ResponseHead& head) override {
        // An error page is no body of the file, and leaves what is kept.
        if (!head.IsSuccess()) return false;
        return Guarded([&] {
            std::optional<engine::net::ContentRange> range;
            const RangeAnswer answer = JudgeRangeAnswer(head, _kept, &range);
            if (answer == RangeAnswer::Other || (answer == RangeAnswer::Rest && !IsRestOfTarget(*range))) {
                return Refuse("The answer does not continue the file");
            }
            Open(answer == RangeAnswer::Rest);
            if (head.length && Length() > 0 && _size + *head.length != static_cast<uint64_t>(Length())) {
                return Refuse(WrongLengthText());
            }
            return true;
        });
    }

    bool OnBlock(std::string_view block) override {
        return Guarded([&] {
            if (Length() > 0 && _size + block.size() > static_cast<uint64_t>(Length())) {
                return Refuse(WrongLengthText());
            }
            _file->Write(block);
            if (_digest) _digest->Add(block);
            _size += block.size();
            return true;
        });
    }

    void OnComplete() override {
        const bool isCommitted = Guarded([&] {
            const std::string digest = _digest ? _digest->FinishHex() : "";
            const base::Integrity integrity =
                base::CheckMeasured(static_cast<int64_t>(_size), digest, _target.expected);
            if (integrity != base::Integrity::Intact) return Refuse(MismatchText(integrity));
            if (!_gate.Pass([&] { _file->Commit(_flush); })) {
                _verdict = {Abandoned, "The download has ended."};
                return false;
            }
            _verdict = WriteResult();
            return true;
        });
        if (!isCommitted) throw base::InvalidOperationError(_verdict->message);
    }

private:
    static std::string_view Trim(std::string_view hash) { return base::Trim(hash, "\"'"); }

    [[nodiscard]] int64_t Length() const { return _target.expected.length; }
    [[nodiscard]] bool IsResumable() const { return !_target.resumeKey.empty(); }

    /// The rest of a file of the manifest's length, from the bytes kept on.
    bool IsRestOfTarget(const engine::net::ContentRange& range) const {
        return _kept > 0 && range.size == static_cast<uint64_t>(Length()) && range.last + 1 == *range.size;
    }

    void Open(bool isRest) {
        using Mode = base::FileWriter::Mode;
        if (!IsResumable()) return static_cast<void>(_file.emplace(_target.path));
        const std::string partial = PartialPathOf(_target);
        _file.emplace(_target.path, partial, isRest ? Mode::Append : Mode::Truncate);
        if (!isRest) return;
        // Measured again, since what was kept may have changed since the request was sent.
        if (base::FileSize(partial) != static_cast<int64_t>(_kept)) throw base::IoError("The kept bytes have changed.");
        if (_digest) _digest->AddFile(partial);
        _size = _kept;
    }

    /// Removes what is kept, so that the next attempt starts afresh.
    bool Refuse(std::string message) {
        _verdict = {RefusedBody, std::move(message)};
        Discard();
        return false;
    }

    void Discard() {
        if (_file) return _file->Discard();
        if (IsResumable()) base::TryDeleteFile(PartialPathOf(_target));
    }

    template <class Step>
    bool Guarded(Step step) {
        try {
            return step();
        } catch (const std::exception& error) {
            _verdict = {Failed, error.what()};
            Discard();
            return false;
        }
    }

    const StreamTarget _target;
    const uint64_t _kept;
    const WriteGate _gate;
    const base::Flush _flush;
    std::optional<base::StagedFile> _file;
    /// Its bytes wait to be hashed beside other transfers' until the body is whole.
    std::optional<base::Md5Stream> _digest;
    uint64_t _size = 0;
    std::optional<WriteResult> _verdict;
};

/// The bytes that an earlier attempt kept, if they can be continued.
uint64_t KeptBytes(const StreamTarget& target) {
    if (target.resumeKey.empty()) return 0;
    const int64_t kept = base::FileSize(PartialPathOf(target)).value_or(0);
    return kept < target.expected.length ? kept : 0;
}

}  // namespace

StreamTarget StreamTarget::Of(const ResourceInfo& resource, std::string path) {
    StreamTarget target{std::move(path), resource.Expected()};
    const std::string hash = base::ToLower(base::Trim(resource.hash, "\"'"));
    if (resource.length > 0 && base::IsMd5Hex(hash)) {
        target.resumeKey = Format("{0}\n{1}\n{2}\n{3}", resource.name, resource.patchVer, resource.length, hash);
    }
    return target;
}

std::string PartialPathOf(const StreamTarget& target) {
    return base::JoinPath(base::FolderOf(target.path), base::Concat(".", base::Md5Hex(target.resumeKey), kPartialEnd));
}

bool IsPartialFile(std::string_view path) {
    return path.ends_with(kPartialEnd) && base::FileNameOf(path).starts_with('.');
}

void SweepPartialFiles(const std::string& folder) try {
    for (const std::string& path : base::ListFiles(folder, base::Depth::Recursive)) {
        if (IsPartialFile(path)) base::TryDeleteFile(path);
    }
    // A folder under a partial's name goes too, as a deletion in the data folder takes whatever is no file.
    for (const std::string& path : base::ListFolders(folder, base::Depth::Recursive)) {
        if (IsPartialFile(path)) base::TryDeleteFile(path);
    }
} catch (const base::IoError&) {
    // Leftovers only take up room, and the next finished update has another go.
}

Task<StreamResult> StreamToFile(std::string url, StreamTarget target, StreamOptions options,
                                engine::CancelToken cancel) {
    cancel.ThrowIfCancelled();
    const uint64_t kept = KeptBytes(target);
    const auto sink = std::make_shared<FileSink>(target, kept, options);
    auto request = engine::net::WebRequest::Get(std::move(url)).SetIdleTimeout(options.idleSeconds);
    WithBodyFloor(request);
    for (auto& [name, value] : options.headers) request.SetHeader(std::move(name), std::move(value));
    if (kept > 0) request.SetHeader("Range", Format("bytes={0}-", kept));
    // Cut off on the network thread, before it decodes more of a body that inflates: past its length, or past the
    // files' ceiling where it has none.
    const BodyLimit limit{.length = target.expected.length};
    limit.On(request).SetHandler(sink, engine::net::HandlerThread::Pool);
    const auto abortOnCancel = cancel.OnCancel([request] { request.Abort(); });
    co_await request;
    cancel.ThrowIfCancelled();
    StreamResult result{.status = request.Status(), .error = request.Error(), .isTooSlow = request.WasTooSlow()};
    // An aborted request may still be inside its handler.
    if (!request.WasAborted()) result.written = sink->Verdict();
    const bool isCut = limit.Stopped(request);
    if (isCut) result.written = {RefusedBody, limit.length > 0 ? WrongLengthText() : limit.ErrorOf(request)};
    // A mirror that will not serve the rest, or whose rest did not make the file, never will: the next try is whole.
    const bool isRefusedRest = result.written && result.written->kind != Abandoned && result.status == 206;
    result.keptIsGone = kept > 0 && (result.status == kRangeNotSatisfiable || isRefusedRest);
    if ((isCut || result.status == kRangeNotSatisfiable) && !target.resumeKey.empty()) {
        co_await engine::RunOnPool([partial = PartialPathOf(target)] { base::TryDeleteFile(partial); });
    }
    co_return result;
}

}  // namespace lumbra::PatchDownloader
