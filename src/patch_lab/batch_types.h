#pragma once

namespace lumbra {

/// The batch strategies, their harnesses and the examples. A part of `RegisterPatchLabTypes`.
void RegisterBatchTypes();

}  // namespace lumbra
