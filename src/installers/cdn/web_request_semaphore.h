#pragma once

#include "engine/async/clamped_semaphore.h"

namespace lumbra {

/// Slots for transfers.
using WebRequestSemaphore = engine::ClampedSemaphore;

}  // namespace lumbra
