#pragma once

namespace lumbra {

/// Enters the launcher's types, and those of the libraries below it, into the reflection table. Idempotent.
void RegisterLauncherTypes();

}  // namespace lumbra
