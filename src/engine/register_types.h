#pragma once

namespace engine {

/// Enters the engine's types into the reflection table, so that data files and messages can name them. Idempotent.
void RegisterTypes();

}  // namespace engine
