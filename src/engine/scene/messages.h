#pragma once

#include <string_view>

#include "engine/scene/object.h"

namespace engine {

/// Calls the registered method of that name which takes the argument or, failing that, none. False when there is no
/// such method. An error in it goes to the console.
bool CallByName(Object& receiver, std::string_view method, const base::Value* argument = nullptr);

}  // namespace engine
