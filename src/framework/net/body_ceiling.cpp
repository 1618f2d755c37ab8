#include "framework/net/body_ceiling.h"

#include "base/text/format.h"
#include "engine/net/message.h"

namespace lumbra {

using engine::net::WebRequest;

namespace {

bool StoppedAt(const WebRequest& request, uint64_t bytes) {
    // The engine names the figure and not the setting, so the figure tells this ceiling from others.
    return request.Result() == engine::net::WebResult::DataProcessingError && bytes > 0 &&
           request.Error() == engine::net::BodyTooLargeText(bytes);
}

}  // namespace

BodyCeiling::BodyCeiling(std::string body, std::string key, uint64_t bytes)
    : _body(std::move(body)), _bytes(std::move(key), bytes) {}

WebRequest& BodyCeiling::On(WebRequest& request) const { return request.SetMaxBodySize(Bytes()); }

WebRequest BodyCeiling::On(WebRequest&& request) const { return std::move(On(request)); }

bool BodyCeiling::Stopped(const WebRequest& request) const { return StoppedAt(request, Bytes()); }

std::string BodyCeiling::ErrorOf(const WebRequest& request) const {
    return Stopped(request) ? Text() : request.Error();
}

std::string BodyCeiling::Text() const {
    return base::Format("{0} is larger than its ceiling of {1} bytes ({2})", _body, Bytes(), Key());
}

WebRequest& BodyLimit::On(WebRequest& request) const {
    // A record of 0 bytes often means one that was left out, and the engine takes 0 for no ceiling at all.
    return length > 0 ? request.SetMaxBodySize(static_cast<uint64_t>(length)) : otherwise->On(request);
}

bool BodyLimit::Stopped(const WebRequest& request) const {
    return length > 0 ? StoppedAt(request, static_cast<uint64_t>(length)) : otherwise->Stopped(request);
}

}  // namespace lumbra
