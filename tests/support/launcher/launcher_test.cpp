/*
 * Sets up the launcher against a local server: build settings point at it, a runtime configuration
 * is ready, and dialog requests are recorded. `Bootstrap` ties the parts together, serving the
 * settings first, then making a `Game` if none exists, and then awaiting its bootstrap. The module
 * writers put encrypted files, signed on request, where the launcher's own path helpers name them.
 */
#include "support/launcher/launcher_test.h"

#include "base/files/paths.h"
#include "base/reflection/type_info.h"
#include "engine/platform/modules.h"
#include "framework/events/event_center.h"
#include "launcher/build_settings.h"
#include "launcher/modules/aot_generic_references.h"
#include "launcher/modules/module_file.h"
#include "launcher/register_types.h"
#include "launcher/tables/download_event_definition.h"

namespace support {

using namespace lumbra;

LauncherTest::LauncherTest() {
    RegisterLauncherTypes();
    builtin.Write("version", kAppVersion);
    for (auto* lines : {&BuildSettings::productionLines, &BuildSettings::testLines,
                        &BuildSettings::partnerProductionLines, &BuildSettings::partnerTestLines}) {
        lines->Set(server.Url("/line{0}/versions.json"));
    }
    BuildSettings::accountService.Set(server.Url("/account/"));
    BuildSettings::EncryptionKey.Set("a key for tests");
    BuildSettings::EncryptionIV.Set("a vector for tests");
    BuildSettings::XorKey.Set("another key for tests");
    BuildSettings::modulePublicKey.Set("");
    BuildSettings::allowUnsignedModules.Set(false);

    runtimeConfiguration = std::make_shared<Framework::RuntimeConfiguration>();
    runtimeConfiguration->assetEnv = Framework::RuntimeConfiguration::AssetEnv::AssetBundle;

    // Takes the four arguments by position: description, confirm label, confirm, close. The
    // callbacks are stored and not called, so the test itself plays the user's choice.
    const Callback<void(const ObjectArray&)> record = [this](const ObjectArray& args) {
        dialogs.push_back({args[0].As<std::string>(), args[1].As<std::string>(), args[2].As<Callback<void()>>(),
                           args[3].As<Callback<void()>>()});
    };
    EventCenter::Observe(DownloadEventDefinition::ShowDownloadDiolag, record);
}

Game& LauncherTest::CreateGame(ReleasePlatform platform, BuildPublishType publishType,
                               const Callback<void(Game&)>& prepare) {
    const auto object = engine::SceneObject::Create("Game");
    // The object stays inactive while the component is added and filled in, because activating it
    // is what lets the game's creation step run, and that step must find the platform, the publish
    // type and the configuration in place.
    object->SetActive(false);
    const Handle<Game> game = object->AddComponent<Game>();
    game->platform = platform;
    game->buildPublishType = publishType;
    // Sets the member by its name through reflection, so renaming it in `Game` must be followed
    // here.
    base::TypeOf<Game>().FindMember("_runtimeConfiguration")->Set(game, runtimeConfiguration);
    prepare(*game);
    object->SetActive(true);
    return *game;
}

std::string LauncherTest::SettingsDocument(const std::string& settings) {
    // For settings of {} this gives {"and1.0.2000": {}}. The text is inserted unescaped, so it
    // must be valid JSON already.
    return base::Concat("{\"and", kAppVersion, "\": ", settings, "}");
}

// The wildcard covers every line's path. Calling this again replaces the settings, since the
// latest matching route answers.
void LauncherTest::ServeSettings(const std::string& settings) { server.Serve("/line*", SettingsDocument(settings)); }

void LauncherTest::Bootstrap(const std::string& settings) {
    ServeSettings(settings);
    if (!Game::instance) CreateGame();
    // A failure throws with the console's errors in the message, so a test does not go on with a
    // game that is half started.
    if (!Await(Game::instance->ExecuteSplashSceneBootstrapAsync())) {
        throw base::InvalidOperationError("The bootstrap failed:\n" + ConsoleText(engine::LogType::Error));
    }
}

std::string LauncherTest::WriteModule(const TempFolder& root, const std::string& folder, std::string_view module,
                                      std::string_view image, std::string_view privateKey, int patchVersion) {
    const std::string name = base::JoinPath(folder, ModuleFile::StoredName(module));
    const std::string stored = ModuleFile::Encrypt(image);
    // The signature is made over the encrypted bytes, together with the module's name and patch
    // version, so a module signed for version 1 differs in its signature file from the same one
    // signed for version 2.
    if (!privateKey.empty())
        root.Write(name + ModuleFile::kSignatureSuffix, ModuleFile::Sign(module, patchVersion, stored, privateKey));
    return root.Write(name, stored);
}

void LauncherTest::WriteMetadata() const {
    for (const auto module : AOTGenericReferences::PatchedAOTAssemblyList) {
        WriteModule(builtin, ModuleFile::kMetadataFolder, module, engine::Modules::WriteMetadata(module));
    }
}

}  // namespace support
