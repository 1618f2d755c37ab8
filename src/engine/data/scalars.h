#pragma once

#include "base/reflection/type_info.h"
#include "engine/data/node.h"

namespace engine::data {

/// Reads a primitive, an enumeration or a text into the `type` at `address`.
void ReadScalar(const Place& place, const base::TypeInfo& type, void* address);

/// Reads a value whose type only its spelling tells: a boolean, an int, a float, a text or a list of those.
[[nodiscard]] base::Value ReadUntyped(const Place& place);

}  // namespace engine::data
