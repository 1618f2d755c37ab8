#pragma once

#include <map>
#include <string>
#include <string_view>

#include "sources.h"

namespace sample {

/// The two folders of a packing.
struct Output {
    std::string builtin;
    std::string site;
    /// The private key that signs the modules, kept beside the two folders and never served.
    std::string signingKey;

    /// The folder of a patch version on the site.
    [[nodiscard]] std::string Release(int version) const;
};

/// The game's code as a mirror serves it: encrypted, and each file with its signature for the version that ships it.
struct SealedModules {
    /// The files of each patch version, by its number.
    std::map<int, Files> releases;
    /// In hex.
    std::string publicKey;
    /// Whether the key was made by this packing, so that nothing signed before verifies.
    bool isNewKey = false;
};

/// Makes the sample's build settings this process's own: they hold the keys of the module cipher and name the platform.
/// Comes first.
void AdoptSettings(const Sources& sources);

/// Signs the modules for each of the `versions` with the key in `keyFile`, which the first packing makes. The same key
/// gives the same signatures, so whatever was installed from an earlier packing stays good.
[[nodiscard]] SealedModules SealModules(const std::string& keyFile, int versions);

/// Writes the app's built-in files.
void PackBuiltin(const Output& output, const Sources& sources, std::string_view publicKey, bool quickSplash);

/// Writes the tree for a web server: the remote settings, each version of sample/patch laid over those before it, and
/// the development mirror of the lab scenes.
void PackSite(const Output& output, const Sources& sources, const SealedModules& modules);

}  // namespace sample
