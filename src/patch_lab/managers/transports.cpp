#include "patch_lab/managers/transports.h"

#include "patch_lab/managers/background_download_example.h"

namespace lumbra::PatchDownloader {
namespace {

using engine::net::WebRequest;
using Result = WebRequestTaskWrapper::Result;

Result Failure(std::string error) { return {false, std::move(error)}; }

}  // namespace

WebRequestTaskWrapper::WebRequestTaskWrapper() : _host(BackgroundDownloadExample::_persistentController) {}

Task<Result> WebRequestTaskWrapper::DownloadFileAsync(std::string url, std::string localPath, engine::CancelToken token,
                                                      BodyCheck check) const {
    const engine::Completion<Result> completion;
    if (_host) {
        const WebRequest request = WebRequest::Get(std::move(url));
        const auto registration = token.OnCancel([request, completion] {
            if (request.IsDone()) return;
            completion.SetResult(Failure("请求被取消"));
            request.Abort();
        });
        co_await _host->StartRoutine(
            DownloadFileCoroutine(request, std::move(localPath), std::move(check), completion));
    }
    // The first result counts. There is none yet if the host is gone, or took the routine with it.
    completion.SetResult(Failure("协程运行器未初始化"));
    co_return completion.GetFuture().Result();
}

Task<> WebRequestTaskWrapper::DownloadFileCoroutine(WebRequest request, std::string localPath, BodyCheck check,
                                                    engine::Completion<Result> completion) {
    co_await request;
    if (!request.Succeeded()) {
        completion.SetResult(Failure(Format("{0} (Code: {1})", request.Error(), request.Status())));
        co_return;
    }
    const WriteResult written = WriteBodyNow(localPath, request.TakeBody(), {.check = std::move(check)});
    completion.SetResult(written ? Result{true} : Failure(written.message));
}

Task<FileClient::Answer> FileClient::Get(std::string url, engine::CancelToken token) const {
    co_return {(co_await _client.Get(std::move(url), std::move(token))).Status()};
}

Task<FileClient::Answer> FileClient::GetToFile(std::string url, std::string path, engine::CancelToken token,
                                               BodyCheck check) const {
    WebRequest request = co_await _client.Get(std::move(url), token);
    const Answer answer{request.Status()};
    if (!answer.IsSuccess()) co_return answer;

    const WriteGate gate;
    const auto registration = token.OnCancel([gate] { gate.Close(); });
    const WriteResult written = co_await WriteBody(std::move(path), request.TakeBody(), {std::move(check), gate});
    if (!written) throw base::IoError(written.message);
    co_return answer;
}

}  // namespace lumbra::PatchDownloader
