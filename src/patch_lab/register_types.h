#pragma once

namespace lumbra {

/// Enters the alternative managers, the batch strategies and their panels, and the types of the libraries below them,
/// into the reflection table. Idempotent.
void RegisterPatchLabTypes();

}  // namespace lumbra
