#pragma once

#include <optional>
#include <string>

#include "base/callback.h"
#include "base/enum_names.h"
#include "engine/loop/console.h"
#include "engine/net/web_request.h"

namespace lumbra::Framework::Data {

/// Sends events to a collection server: on request, and by itself, with the diary, for the first console message of
/// the process that passes the filter. Main thread only.
class Collect {
public:
    enum class EventType { None, Common, Warning, Exception };
    /// True for a message that is not to be reported.
    using Filter = base::Callback<bool(const std::string& condition, const std::string& stackTrace, engine::LogType)>;

    /// The app version sent with every event.
    static std::string ver;
    /// The user of the automatic report.
    static std::string uid;
    /// Stands in for `DefaultFilter`.
    static Filter filter;

    static void Init(const std::string& host, const std::string& contentHost);
    [[nodiscard]] static const std::string& contentHost() { return _contentHost; }

    /// Gives the request, which nobody need await; absent without a host. An empty `uid` stands for the device's id.
    static std::optional<engine::net::WebRequest> Do(const std::string& uid, EventType eventType,
                                                     const std::optional<std::string>& log,
                                                     const std::optional<std::string>& extra = {});

    /// Lets only exceptions pass, and none in the editor.
    [[nodiscard]] static bool DefaultFilter(const std::string& condition, const std::string& stackTrace,
                                            engine::LogType type);

private:
    static void OnMessage(const std::string& condition, const std::string& stackTrace, engine::LogType type);

    static std::string _host;
    static std::string _contentHost;
    static bool _hasReceived;
};

ENUM_NAMES(Collect::EventType, None, Common, Warning, Exception)

}  // namespace lumbra::Framework::Data
