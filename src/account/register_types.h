#pragma once

namespace lumbra {

/// Enters the account SDK's components, and the types of the libraries below it, into the reflection table. Idempotent.
void RegisterAccountTypes();

}  // namespace lumbra
