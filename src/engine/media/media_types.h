#pragma once

namespace engine {

/// Enters the types of this folder into the reflection table, and its assets into the table of kinds.
void RegisterMediaTypes();

}  // namespace engine
