/*
 * Asks a strategy for one address after another and hands back each body or error, while a
 * repeating timer samples the speed. A run is a coroutine on a helper object. Since the strategy's
 * calls may stop, restart or destroy the downloader, the run watches a shared token through a weak
 * pointer and leaves once the token is gone.
 */
#include "framework/net/downloaders.h"

#include <algorithm>

#include "engine/async/routine.h"
#include "engine/async/waits.h"
#include "framework/net/body_ceiling.h"
#include "framework/timing/invocation.h"

namespace lumbra {

WebRequestDownloader::WebRequestDownloader(std::shared_ptr<IStrategy> strategy) : _strategy(std::move(strategy)) {
    if (!_strategy) throw base::ArgumentNullError("A downloader needs a strategy.");
}

WebRequestDownloader::~WebRequestDownloader() { WebRequestDownloader::Stop(); }

void WebRequestDownloader::Start() {
    const auto pin = Pin();
    EndRun();
    if (!_empty) _empty = engine::SceneObject::Create()->AddComponent<Framework::Empty>();
    // The value is never read; only the token's lifetime counts. It must exist before Run starts
    // and takes its weak pointer.
    _run = std::make_shared<bool>();
    _empty->StartRoutine(Run(_strategy));
}

void WebRequestDownloader::Stop() {
    const auto pin = Pin();
    EndRun();
    if (const auto host = std::exchange(_empty, nullptr)) engine::Destroy(&host->Owner());
}

void WebRequestDownloader::ResetSpeed() {
    _lastDownloadedBytes = _downloadedBytes = _speed = _currentDownloadedBytes = 0;
}

void WebRequestDownloader::CalcSpeed() {
    _currentDownloadedBytes = _request ? _request->ReceivedBytes() : 0;
    // With 1000 bytes finished, 500 in flight and a last total of 1200, the speed is 300. If that
    // request then fails, the total falls to 1000 and the speed is 0 instead of wrapping round.
    const uint64_t total = _downloadedBytes + _currentDownloadedBytes;
    // The total shrinks when a request fails after some of its bytes were counted.
    _speed = total - std::min(total, _lastDownloadedBytes);
    _lastDownloadedBytes = total;
}

void WebRequestDownloader::DropRequest() {
    if (const auto request = std::exchange(_request, std::nullopt)) request->Abort();
}

void WebRequestDownloader::EndRun() {
    _run.reset();
    DropRequest();
    if (_empty) _empty->StopAllRoutines();
}

engine::Task<> WebRequestDownloader::Run(std::shared_ptr<IStrategy> strategy) {
    const std::weak_ptr<bool> run = _run;
    strategy->PreDownload();
    if (run.expired()) co_return;

    ResetSpeed();
    uint32_t invokeID = Invocation::InvokeRepeating(base::Bind<&WebRequestDownloader::CalcSpeed>(this), 0, 1);
    const base::ScopeGuard release([&] {
        Invocation::Cancel(invokeID);
        // Once the token is gone, _request may belong to a newer run, or the downloader may no
        // longer exist.
        if (!run.expired()) DropRequest();
    });

    while (true) {
        const std::string url = strategy->MoveNext();
        if (run.expired()) co_return;
        if (url.empty()) break;

        _currentDownloadedBytes = 0;
        const auto answer = co_await simpleRequestCeiling.On(_request.emplace(url));
        _request.reset();
        if (answer.Succeeded()) {
            _downloadedBytes += answer.ReceivedBytes();
            _currentDownloadedBytes = 0;
            strategy->OnSuccess(answer.Body());
            co_await engine::NextFrame();
        } else {
            strategy->OnError(simpleRequestCeiling.ErrorOf(answer));
        }
        if (run.expired()) co_return;
    }

    // Done before PostDownload, which may start a new run or destroy the downloader.
    ResetSpeed();
    Invocation::Cancel(invokeID);
    strategy->PostDownload();
}

}  // namespace lumbra
