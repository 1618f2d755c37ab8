#pragma once

namespace lumbra {

/// Enters the channels' types, and those of the libraries below them, into the reflection table. Idempotent.
void RegisterChannelTypes();

}  // namespace lumbra
