/*
 * Posts events as forms to one host and reports the first console message that gets past the
 * filter. Init stores the addresses and attaches the handler; the handler writes the exception
 * into the diary and passes the diary to Do, which callers may also use directly.
 */
#include "framework/reports/collect.h"

#include "engine/platform/device.h"
#include "framework/net/body_ceiling.h"
#include "framework/reports/exception_section.h"

namespace lumbra::Framework::Data {

std::string Collect::ver;
std::string Collect::uid;
Collect::Filter Collect::filter;
std::string Collect::_host;
std::string Collect::_contentHost;
bool Collect::_hasReceived = false;

void Collect::Init(const std::string& host, const std::string& contentHost) {
    _host = host;
    _contentHost = contentHost;
    // Removed before it is added, so that a repeated Init leaves a single handler.
    engine::Console::OnMessage() -= &OnMessage;
    engine::Console::OnMessage() += &OnMessage;
}

std::optional<engine::net::WebRequest> Collect::Do(const std::string& uid, EventType eventType,
                                                   const std::optional<std::string>& log,
                                                   const std::optional<std::string>& extra) {
    if (_host.empty()) return std::nullopt;
    // The event type travels as its number: Exception is 3.
    const engine::net::Fields form{{"ver", ver},
                                   {"uid", uid.empty() ? engine::Device::UniqueId() : uid},
                                   {"event_type", base::ToText(static_cast<int>(eventType))},
                                   {"log", log.value_or("")},
                                   {"extra", extra.value_or("")}};
    return simpleRequestCeiling.On(engine::net::WebRequest::PostForm(_host, form)).Send();
}

bool Collect::DefaultFilter(const std::string& /*condition*/, const std::string& /*stackTrace*/, engine::LogType type) {
    // Negated because a filter answers true for what is to be dropped.
    return !IsWorthReporting(type);
}

void Collect::OnMessage(const std::string& condition, const std::string& stackTrace, engine::LogType type) {
    if (_hasReceived) return;
    if (filter.IsAlive() ? filter(condition, stackTrace, type) : DefaultFilter(condition, {}, type)) return;
    // Set before the work below, so a message logged while reporting is not taken for a second
    // event. Nothing sets it back.
    _hasReceived = true;
    WriteExceptionSection(condition, stackTrace);
    Do(uid, EventType::Exception, RD::GetLog());
}

}  // namespace lumbra::Framework::Data
