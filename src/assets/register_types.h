#pragma once

namespace lumbra {

/// Enters this library's types, and those of the libraries below it, into the reflection table. Idempotent.
void RegisterAssetTypes();

}  // namespace lumbra
