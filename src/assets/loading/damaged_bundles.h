#pragma once

#include <string>

#include "framework/vocabulary.h"

namespace lumbra {

/// Where the loaders tell of a bundle file that is there but cannot be used: it does not open, or what it holds is
/// refused. Whoever installed the file listens, so that it is fetched again; the loaders know nothing of updates.
/// Main thread only.
class DamagedBundles {
public:
    /// Gets the file's full path, and answers whether the file will be fetched again.
    using Listener = Callback<bool(const std::string& path)>;

    /// Replaces the listener. The download scene's library sets it when its types are registered.
    static void SetListener(Listener listener);
    static void Report(const std::string& path);
    /// How many reported files will be fetched again, counted over the process.
    [[nodiscard]] static int Count();
};

}  // namespace lumbra
