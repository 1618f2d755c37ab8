#pragma once

#include "framework/error.h"
#include "framework/log/zorv_debug.h"

namespace lumbra {

/// Logs the error and hands it back.
inline Error LoggedError(Error error, ZORVDebug::Location where = ZORVDebug::Location::current()) {
    ZORVDebug::LogError(error, where);
    return error;
}

}  // namespace lumbra
