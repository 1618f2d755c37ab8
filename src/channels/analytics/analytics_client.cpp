/*
 * Queues analytics records in memory and posts them as JSON batches from one background routine.
 * Track and UserSet both end in Enqueue, which stamps the record, adds it to the waiting list and
 * starts the sender unless it is running. The sender takes batch after batch until nothing waits
 * or a request fails.
 */
#include "channels/analytics/analytics_client.h"

#include <utility>

#include "base/text/format.h"
#include "base/text/strings.h"
#include "base/time/date_time.h"
#include "engine/loop/console.h"
#include "engine/loop/time.h"
#include "engine/net/web_request.h"
#include "framework/net/body_ceiling.h"

namespace lumbra {
namespace {

using base::Json;

constexpr double kTimeoutSeconds = 15;

BodyCeiling answerCeiling{"An answer of the analytics receiver", "ceilings.analyticsAnswers", 1 << 20};

}  // namespace

AnalyticsClient& AnalyticsClient::Default() {
    static AnalyticsClient client;
    return client;
}

void AnalyticsClient::Start(std::string appId, std::string_view receiver) {
    _appId = std::move(appId);
    _url = receiver.empty() ? "" : base::Concat(base::TrimEnd(receiver, "/"), "/events");
}

void AnalyticsClient::Track(const std::string& eventName, const Json& properties) {
    Json all = _superProperties;
    if (properties.is_object()) all.update(properties);
    // Extracting removes the start time, so one TimeEvent call serves one event. Set last, the
    // duration replaces any the caller passed.
    if (const auto timed = _startTimes.extract(eventName)) all["#duration"] = engine::Time::Real() - timed.mapped();
    Enqueue({{"type", "event"}, {"name", eventName}, {"properties", std::move(all)}});
}

void AnalyticsClient::TimeEvent(const std::string& eventName) { _startTimes[eventName] = engine::Time::Real(); }

void AnalyticsClient::UserSet(const Json& properties) { Enqueue({{"type", "user"}, {"properties", properties}}); }

void AnalyticsClient::Enqueue(Json record) {
    if (_url.empty()) return;
    record["time"] = base::DateTime::UtcNow().UnixMilliseconds();
    if (_account) record["account"] = *_account;
    _waiting.push_back(std::move(record));
    // A failed batch put back in front can make the list overshoot, so several may go at once:
    // with 503 waiting, the oldest 3 are erased.
    if (_waiting.size() > kBacklog) _waiting.erase(_waiting.begin(), _waiting.end() - kBacklog);
    if (!_sender.IsRunning()) _sender = engine::StartDetached(SendWaiting());
}

engine::Task<> AnalyticsClient::SendWaiting() {
    while (!_waiting.empty()) {
        // Emptying the list before the wait lets records tracked meanwhile gather for the next
        // turn.
        const std::vector<Json> batch = std::exchange(_waiting, {});
        const auto request = co_await answerCeiling.On(
            engine::net::WebRequest::Post(_url, base::WriteJson({{"app", _appId}, {"records", batch}}))
                .SetHeader("Content-Type", "application/json")
                .SetTimeout(kTimeoutSeconds));
        if (request.Succeeded()) continue;
        // The receiver has the batch then; sending it again would only count it twice.
        if (answerCeiling.Stopped(request)) {
            engine::Console::Warning(answerCeiling.Text());
            continue;
        }
        // In front, to keep the order. Leaving the loop ends the routine, so the next Enqueue
        // starts a new attempt.
        _waiting.insert(_waiting.begin(), batch.begin(), batch.end());
        break;
    }
}

}  // namespace lumbra
