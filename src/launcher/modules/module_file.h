#pragma once

#include <string>
#include <string_view>

/// How modules and their metadata are stored, for the loader and for whoever packs them. The keys are build settings.
/// Any thread.
///
/// A file holds the image encrypted with AES-256-CBC and then XORed with a second key. Every copy of the app has those
/// keys, so a downloaded file also comes with a signature.
namespace lumbra::ModuleFile {

/// Below the data folder and the built-in one.
inline constexpr const char* kMetadataFolder = "DllDependence";
inline constexpr const char* kHotModuleFolder = "bundles";

/// Added to a file's name, it names the file with its signature.
inline constexpr const char* kSignatureSuffix = ".sig";

/// The upper-case hex MD5 of the module's name.
[[nodiscard]] std::string StoredName(std::string_view module);

/// Both throw SettingsError when a key is not set, and CryptoError for what does not decrypt.
[[nodiscard]] std::string Encrypt(std::string_view image);
[[nodiscard]] std::string Decrypt(std::string_view stored);

/// The 64 bytes of an Ed25519 signature over the module's name, the patch version that it ships in and its stored
/// bytes. A module that two versions ship has a signature for each.
[[nodiscard]] std::string Sign(std::string_view module, int patchVersion, std::string_view stored,
                               std::string_view privateKey);

/// Whether a downloaded file may go without a signature: only in a build that has no public key and whose settings
/// allow it in so many words.
[[nodiscard]] bool TrustsUnsigned();
/// Whether the build has a public key. Even a malformed one counts, and then nothing verifies.
[[nodiscard]] bool HasPublicKey();
/// False for a version below 1, which no release has.
[[nodiscard]] bool Verify(std::string_view module, int patchVersion, std::string_view stored,
                          std::string_view signature);

}  // namespace lumbra::ModuleFile
