#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "base/json.h"
#include "engine/async/routine.h"

namespace lumbra {

/// Sends analytics records to a receiver, in order and in the background. Main thread only.
///
/// A batch is a POST to "<receiver>/events" of `{"app": id, "records": [{type, name, time, account, properties}]}`.
/// One that fails is sent again with the next record. Nothing is kept from run to run.
class AnalyticsClient {
public:
    /// Beyond this many waiting records the oldest are dropped.
    static constexpr size_t kBacklog = 500;

    [[nodiscard]] static AnalyticsClient& Default();

    /// Records are dropped until it has been given a receiver.
    void Start(std::string appId, std::string_view receiver);
    /// They join the properties of every later event, unless the event has its own of that name.
    void SetSuperProperties(const base::Json& properties) { _superProperties.update(properties); }
    void Login(std::string accountId) { _account = std::move(accountId); }

    void Track(const std::string& eventName, const base::Json& properties);
    /// The next event of that name gets "#duration", the seconds since this call.
    void TimeEvent(const std::string& eventName);
    void UserSet(const base::Json& properties);

private:
    void Enqueue(base::Json record);
    engine::Task<> SendWaiting();

    std::string _appId;
    std::string _url;
    std::optional<std::string> _account;
    base::Json _superProperties = base::Json::object();
    std::unordered_map<std::string, double> _startTimes;
    std::vector<base::Json> _waiting;
    engine::Routine _sender;
};

}  // namespace lumbra
