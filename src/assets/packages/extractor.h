#pragma once

#include <optional>
#include <string>

#include "assets/messages/asset_package.h"
#include "engine/scene/component.h"
#include "framework/runtime_configuration.h"
#include "framework/vocabulary.h"

namespace lumbra {

/// Places the package files that ship with the app in the writable package folder.
///
/// The database "tmp" in that folder records each file once it is there, so a run copies only what is missing or newer
/// and resumes where one was cut short. It makes no sub-folders. A run ends, without `complete`, with the component.
class Extractor : public engine::Component {
public:
    using Packages = Framework::Vcs::Packages;
    using Platform = Framework::RuntimeConfiguration::Platform;

    enum class Content {
        /// Records the whole database as placed, and copies no file.
        OnlyDb = 0,
        /// Copies only if there is no record yet.
        ContainsDb = 1,
        All = 2,
    };

    Platform platform = Platform::Windows;
    /// A run makes it end with "/".
    std::string destination;
    /// The file name of the package database.
    std::string versionFile;
    Content content = Content::OnlyDb;

    /// (current, total), counted for each package by itself. A file that could not be placed counts too.
    Callback<void(int, int)> onProgressChanged;
    /// Warnings and failures.
    Callback<void(const std::string&)> onMessage;
    Callback<void()> complete;

    /// False where the built-in files lie inside the app's package.
    [[nodiscard]] bool isFileMode() const { return platform != Platform::Android; }

    /// During a run it only sends a message.
    void Extract();
    Task<> ExtractCoroutine();

    /// Copies one built-in file, unless it cannot be read, and waits a frame.
    Task<> ExtractFile(std::string src, std::string dst);

    void Notify(int cur, int total) const { onProgressChanged(cur, total); }
    /// Saves at every hundredth file and at the last. Throws IoError.
    void NotifyAndSave(int cur, int total, const Packages& db, const std::string& path) const;

    static void Reflect(base::TypeBuilder<Extractor>& type);

private:
    Task<> Run();
    Task<> RefreshServerDb(std::string serverDbFile);
    Task<> ExtractPackage(std::string name, const Framework::Vcs::Package& remote, Packages& local);
    /// False, after a message, when the file could not be placed.
    Task<bool> Place(std::string name);
    /// False when `src` cannot be read, or is an empty entry of the app's package that is not wanted so.
    Task<bool> CopyBuiltIn(std::string src, std::string dst, bool mayBeEmpty) const;

    [[nodiscard]] std::string LocalDbPath() const;
    /// Absent, after a message, when the file is damaged.
    [[nodiscard]] std::optional<Packages> ReadDb(const std::string& path) const;

    std::string _builtInAssetPath;
    bool _isRunning = false;
};

ENUM_NAMES(Extractor::Content, OnlyDb, ContainsDb, All)

}  // namespace lumbra
