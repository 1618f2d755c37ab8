#pragma once

#include <string>
#include <string_view>

#include "sources.h"

namespace sample {

/// The two folders of a packing.
struct Output {
    std::string builtin;
    std::string site;

    /// The folder of a patch version on the site.
    [[nodiscard]] std::string Release(int version) const;
};

/// The game's code as a mirror serves it: encrypted, and each file with its signature.
struct SealedModules {
    Files files;
    /// In hex.
    std::string publicKey;
};

/// Makes the sample's build settings this process's own: they hold the keys of the module cipher and name the platform.
/// Comes first.
void AdoptSettings(const Sources& sources);

/// Keeps the signatures of the packing in `earlier` if they still hold, and with them whatever was installed from it.
/// Otherwise it signs with a new key.
[[nodiscard]] SealedModules SealModules(const Output& earlier);

/// Writes the app's built-in files.
void PackBuiltin(const Output& output, const Sources& sources, std::string_view publicKey, bool quickSplash);

/// Writes the tree for a web server: the remote settings, each version of sample/patch laid over those before it, and
/// the development mirror of the lab scenes.
void PackSite(const Output& output, const Sources& sources, const Files& modules);

}  // namespace sample
