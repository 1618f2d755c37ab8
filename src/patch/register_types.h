#pragma once

namespace lumbra {

/// Enters the patch downloader's types, and those of the libraries below it, into the reflection table. Idempotent.
void RegisterPatchTypes();

}  // namespace lumbra
