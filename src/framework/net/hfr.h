#pragma once

#include <deque>
#include <optional>
#include <string>

#include "base/callback.h"
#include "engine/async/routine.h"
#include "engine/net/web_request.h"
#include "engine/scene/component.h"

namespace lumbra {

/// Fetches addresses one after another and hands each body to its callback. A failed request is sent again at once,
/// ahead of the queue, until it succeeds or the service stops. Main thread only.
class HFR : public engine::Component {
public:
    using Receiver = base::Callback<void(const std::string& url, const std::string& body)>;

    /// Called after each failed request.
    base::Callback<void()> onError;

    /// The component created last.
    [[nodiscard]] static base::Handle<HFR> Instance();

    void Add2Queue(std::string url, Receiver callback);

    void StartService();
    /// Empties the queue. After this, as after `Pause`, a request in flight still finishes and reports.
    void StopService();
    void Pause() { _pause = true; }
    void Resume() { _pause = false; }

    /// From 0 to 1 for the request in flight; -1 without one.
    [[nodiscard]] float CurrentProgress() const { return _webRequest ? _webRequest->Progress() : -1; }

    static void Reflect(base::TypeBuilder<HFR>& type);

protected:
    void OnCreate() override;

private:
    struct RequestInfo {
        std::string url;
        Receiver callback;
    };

    engine::Task<> Serve();
    engine::Task<> Fetch(RequestInfo request);

    /// The first stays here until it has succeeded.
    std::deque<RequestInfo> _requests;
    std::optional<engine::net::WebRequest> _webRequest;
    engine::Routine _routine;
    /// Tells a request in flight whether the queue is still the one it came from.
    int _stops = 0;
    bool _pause = false;
    bool _quit = false;
};

}  // namespace lumbra
