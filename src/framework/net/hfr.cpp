#include "framework/net/hfr.h"

#include "base/reflection/type_builder.h"
#include "engine/async/waits.h"
#include "framework/log/zorv_debug.h"
#include "framework/net/body_ceiling.h"
#include "framework/service.h"

namespace lumbra {
namespace {

base::Handle<HFR> instance;

}  // namespace

base::Handle<HFR> HFR::Instance() { return instance; }

void HFR::Add2Queue(std::string url, Receiver callback) { _requests.push_back({std::move(url), std::move(callback)}); }

void HFR::StartService() {
    _quit = false;
    // A stopped routine that still waits for its request carries on with the new queue afterwards.
    if (!_routine.IsRunning()) _routine = StartRoutine(Serve());
}

void HFR::StopService() {
    _pause = false;
    _quit = true;
    _requests.clear();
    ++_stops;
}

void HFR::OnCreate() { RegisterService(instance, *this); }

engine::Task<> HFR::Serve() {
    while (!_quit) {
        if (_pause || _requests.empty()) {
            co_await engine::NextFrame();
        } else {
            co_await Fetch(_requests.front());
        }
    }
}

engine::Task<> HFR::Fetch(RequestInfo request) {
    const int stops = _stops;
    const base::ScopeGuard release([this] { _webRequest.reset(); });
    const auto answer = co_await simpleRequestCeiling.On(_webRequest.emplace(request.url));
    if (!answer.Succeeded()) {
        // The failure callback is told nothing, and a body that is too large would otherwise fail unexplained.
        if (simpleRequestCeiling.Stopped(answer))
            ZORVDebug::LogWarning(request.url + ": " + simpleRequestCeiling.Text());
        onError();
        co_return;
    }
    if (stops == _stops) _requests.pop_front();
    request.callback(request.url, answer.Body());
}

void HFR::Reflect(base::TypeBuilder<HFR>& type) { type.Base<Component>(); }

}  // namespace lumbra
