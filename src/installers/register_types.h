#pragma once

namespace lumbra {

/// Enters the installers' types, and those of the libraries below them, into the reflection table, and offers
/// `AssetsUpdator` to the on-demand downloader. Idempotent.
void RegisterInstallerTypes();

}  // namespace lumbra
