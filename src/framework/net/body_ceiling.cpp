#include "framework/net/body_ceiling.h"

#include "base/text/format.h"
#include "engine/net/message.h"

namespace lumbra {

using engine::net::WebRequest;

BodyCeiling::BodyCeiling(std::string body, std::string key, uint64_t bytes)
    : _body(std::move(body)), _bytes(std::move(key), bytes) {}

WebRequest& BodyCeiling::On(WebRequest& request) const { return request.SetMaxBodySize(Bytes()); }

WebRequest BodyCeiling::On(WebRequest&& request) const { return std::move(On(request)); }

bool BodyCeiling::Stopped(const WebRequest& request) const { return request.WasTooLarge(); }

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

bool BodyLimit::Stopped(const WebRequest& request) const { return request.WasTooLarge(); }

}  // namespace lumbra
