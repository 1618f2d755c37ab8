#pragma once

namespace lumbra {

/// Enters the UI's types, and those of the libraries below it, into the reflection table. Idempotent.
void RegisterUiTypes();

}  // namespace lumbra
