#pragma once

namespace lumbra {

/// Set once the download scene has begun to fetch the first-install archive. The player has agreed to download by
/// then, so the updaters do not ask again. Main thread only.
inline bool zipDownloadStarted = false;

}  // namespace lumbra
