#pragma once

namespace lumbra {

/// Enters the framework's types, and the engine's, into the reflection table. Idempotent.
void RegisterFrameworkTypes();

}  // namespace lumbra
