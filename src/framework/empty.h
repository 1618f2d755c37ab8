#pragma once

#include "engine/scene/component.h"

namespace lumbra::Framework {

/// A component that does nothing but host routines on an object of its own.
class Empty : public engine::Component {};

}  // namespace lumbra::Framework
