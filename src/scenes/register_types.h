#pragma once

namespace lumbra {

/// Registers the components of "Splash" and "Download", after the types of every library below. Idempotent.
void RegisterSceneTypes();

}  // namespace lumbra
