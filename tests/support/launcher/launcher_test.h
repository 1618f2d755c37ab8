#pragma once

#include <memory>
#include <string>
#include <vector>

#include "launcher/game.h"
#include "support/engine/test_server.h"
#include "support/framework/framework_test.h"

namespace support {

/// A dialog request, as the update dialog would get it.
struct DialogRequest {
    std::string description;
    std::string confirmLabel;
    base::Callback<void()> confirm;
    base::Callback<void()> close;
};

/// The framework with the launcher's types, a built-in "version" file, keys for the module cipher but no public key,
/// and a server behind all network lines: line N is "/lineN/versions.json". No launcher text is registered, so each
/// reads as its key.
class LauncherTest : public FrameworkTest {
protected:
    static constexpr const char* kAppVersion = "1.0.2000";

    LauncherTest();

    /// A persistent `Game` with `runtimeConfiguration`. `prepare` sees it before its creation step.
    lumbra::Game& CreateGame(lumbra::ReleasePlatform platform = lumbra::ReleasePlatform::Lumbra,
                             lumbra::BuildPublishType publishType = lumbra::BuildPublishType::Product,
                             const base::Callback<void(lumbra::Game&)>& prepare = nullptr);

    /// The document in which `settings`, a JSON object, are those of `kAppVersion`.
    [[nodiscard]] static std::string SettingsDocument(const std::string& settings);
    /// Serves that document on all three lines.
    void ServeSettings(const std::string& settings);
    /// Serves the settings, creates a `Game` unless there is one, and runs its bootstrap, which must succeed.
    void Bootstrap(const std::string& settings = "{}");

    /// Writes a module as the packer does, below `root`, and gives the file's path. With a private key it is signed.
    static std::string WriteModule(const TempFolder& root, const std::string& folder, std::string_view module,
                                   std::string_view image, std::string_view privateKey = {}, int patchVersion = 1);
    /// Puts all the metadata files into the built-in folder.
    void WriteMetadata() const;

    TestServer server;
    /// In the bundle environment, and otherwise as new.
    std::shared_ptr<lumbra::Framework::RuntimeConfiguration> runtimeConfiguration;
    /// Every `ShowDownloadDiolag` so far.
    std::vector<DialogRequest> dialogs;
};

}  // namespace support
