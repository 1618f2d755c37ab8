#pragma once

#include <cstdint>

#include "engine/net/web_request.h"
#include "engine/platform/settings.h"

namespace lumbra {

/// The pace below which a file's body is given up: an attempt whose body brings fewer than `bodyFloorBytes` in a window
/// of `bodyFloorSeconds` fails as "too slow: N bytes in S s", and the caller goes on to its next address or mirror as
/// after any failed attempt. It is for the bodies of patch files, archives and packages, which have no time-out of
/// their own but the one for a silent line; a mirror that drips a byte now and then would otherwise hold an update for
/// ever. The defaults let a file come at 7 KiB/s, shared by ten transfers, and give up a drip within a minute.
inline engine::Setting<uint64_t> bodyFloorBytes{"downloads.floorBytes", 4096};
inline engine::Setting<double> bodyFloorSeconds{"downloads.floorSeconds", 60};

/// Puts the floor on a request that is not sent yet.
inline engine::net::WebRequest& WithBodyFloor(engine::net::WebRequest& request) {
    return request.SetBodyFloor(bodyFloorBytes.Get(), bodyFloorSeconds.Get());
}

}  // namespace lumbra
