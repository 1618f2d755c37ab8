#pragma once

namespace lumbra {

/// The alternative download managers, their hosts and their panels. Part of `RegisterPatchLabTypes`.
void RegisterManagerTypes();

}  // namespace lumbra
