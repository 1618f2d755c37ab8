#include "patch_lab/managers/transports.h"

#include "framework/net/body_floor.h"
#include "patch_lab/managers/background_download_example.h"

namespace lumbra::PatchDownloader {
namespace {

using engine::net::WebRequest;
using Result = WebRequestTaskWrapper::Result;

constexpr double kIdleSeconds = 600;

Result Failure(std::string error) { return {false, std::move(error)}; }

}  // namespace

WebRequestTaskWrapper::WebRequestTaskWrapper() : _host(BackgroundDownloadExample::_persistentController) {}

Task<Result> WebRequestTaskWrapper::DownloadFileAsync(std::string url, std::string localPath, engine::CancelToken token,
                                                      BodyCheck check, BodyLimit limit) const {
    const engine::Completion<Result> completion;
    if (_host) {
        WebRequest request = WebRequest::Get(std::move(url));
        limit.On(request);
        WithBodyFloor(request);
        const auto registration = token.OnCancel([request, completion] {
            if (request.IsDone()) return;
            completion.SetResult(Failure("请求被取消"));
            request.Abort();
        });
        co_await _host->StartRoutine(
            DownloadFileCoroutine(request, std::move(localPath), std::move(check), limit, completion));
    }
    // The first result counts. There is none yet if the host is gone, or took the routine with it.
    completion.SetResult(Failure("协程运行器未初始化"));
    co_return completion.GetFuture().Result();
}

Task<> WebRequestTaskWrapper::DownloadFileCoroutine(WebRequest request, std::string localPath, BodyCheck check,
                                                    BodyLimit limit, engine::Completion<Result> completion) {
    co_await request;
    if (!request.Succeeded()) {
        completion.SetResult(Failure(Format("{0} (Code: {1})", limit.ErrorOf(request), request.Status())));
        co_return;
    }
    const WriteResult written = WriteBodyNow(localPath, request.TakeBody(), {.check = std::move(check)});
    completion.SetResult(written ? Result{true} : Failure(written.message));
}

Task<WebRequest> FileClient::Perform(std::string url, engine::CancelToken token, BodyLimit limit) const {
    auto request = _client.NewRequest(std::move(url)).SetIdleTimeout(kIdleSeconds);
    limit.On(request);
    WithBodyFloor(request);
    try {
        co_return co_await engine::net::HttpClient::Perform(request, std::move(token));
    } catch (const engine::net::WebError&) {
        // In the ceiling's words, where it stopped the body.
        if (!limit.Stopped(request)) throw;
    }
    throw engine::net::WebError(limit.ErrorOf(request));
}

Task<FileClient::Answer> FileClient::Get(std::string url, engine::CancelToken token, BodyLimit limit) const {
    co_return {(co_await Perform(std::move(url), std::move(token), limit)).Status()};
}

Task<FileClient::Answer> FileClient::GetToFile(std::string url, std::string path, engine::CancelToken token,
                                               BodyCheck check, BodyLimit limit) const {
    WebRequest request = co_await Perform(std::move(url), token, limit);
    const Answer answer{request.Status()};
    if (!answer.IsSuccess()) co_return answer;

    const WriteGate gate;
    const auto registration = token.OnCancel([gate] { gate.Close(); });
    const WriteResult written = co_await WriteBody(std::move(path), request.TakeBody(), {std::move(check), gate});
    if (!written) throw base::IoError(written.message);
    co_return answer;
}

}  // namespace lumbra::PatchDownloader
