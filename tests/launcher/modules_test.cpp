#include "engine/platform/modules.h"

#include <tuple>

#include <gmock/gmock.h>
#include <unistd.h>

#include "base/crypto/encoding.h"
#include "base/crypto/signature.h"
#include "base/files/files.h"
#include "base/text/strings.h"
#include "launcher/build_settings.h"
#include "launcher/modules/hybrid_dll_loader.h"
#include "launcher/modules/module_file.h"
#include "launcher/modules/ra_rizu_vadazi.h"
#include "support/launcher/launcher_test.h"

namespace lumbra {
namespace {

using ModuleFile::kHotModuleFolder;
using testing::HasSubstr;

TEST(ModuleFile, IsWhatOtherToolsWrite) {
    BuildSettings::EncryptionKey.Set("key");
    BuildSettings::EncryptionIV.Set("0123456789abcdef and more");
    BuildSettings::XorKey.Set("abcdefghijklmnopqrstuvwxyz0123456789");
    // From `openssl enc -aes-256-cbc` and a script for the XOR.
    const std::string stored = *base::TryFromHex(
        "20e4e37488c125ccb606cd2248751c00cf35da68aad882837507401166ed6546"
        "8e2787c706ab3a4d24b5b57040de58883de085854fde484cde2945e6285928f5");
    const std::string image = "an image that is longer than the 32 bytes of the key";

    EXPECT_EQ(ModuleFile::Decrypt(stored), image);
    EXPECT_EQ(ModuleFile::Encrypt(image), stored);
    EXPECT_EQ(ModuleFile::StoredName("ZORVRuntime.dll"), "AD9C0CACADC9C92867CB119C7642B15E");

    BuildSettings::XorKey.Set("");
    EXPECT_THROW((void)ModuleFile::Encrypt(image), engine::SettingsError);
}

class ModuleLoaderTest : public support::LauncherTest {
protected:
    ModuleLoaderTest() {
        CreateGame();
        WriteMetadata();
        BuildSettings::modulePublicKey.Set(base::ToHex(keys.publicKey));
    }

    bool Load(int patchVersion = kVersion) {
        progress.clear();
        Await(HybridDllLoader::LoadAllCoroutine(
            [&](const DllLoadProgress& step) {
                progress.push_back(
                    Format("{0} {1}/{2} {3}", step.CurrentStage, step.CurrentIndex, step.TotalCount, step.FileName));
            },
            patchVersion));
        return Game::HotfixDllInit();
    }

    std::string Patch(std::string_view module, std::string_view image) {
        return WriteModule(data, kHotModuleFolder, module, image, keys.privateKey, kVersion);
    }

    [[nodiscard]] std::string Errors() const { return ConsoleText(engine::LogType::Error); }

    /// That of the installed files.
    static constexpr int kVersion = 4;
    const std::string first{HybridDllLoader::HotAssemblyFiles[0]};
    const std::string second{HybridDllLoader::HotAssemblyFiles[1]};
    const std::string firstImage = base::ReadFile(FIRST_MODULE);
    const std::string secondImage = base::ReadFile(SECOND_MODULE);
    const base::SigningKeys keys = base::NewSigningKeys();
    std::vector<std::string> progress;
};

TEST_F(ModuleLoaderTest, RunsBuiltInAndPatchedModulesOnce) {
    WriteModule(builtin, kHotModuleFolder, first, firstImage);
    WriteModule(builtin, kHotModuleFolder, second, "outdated");
    Patch(second, secondImage);

    ASSERT_TRUE(Load());
    EXPECT_EQ(Errors(), "");
    EXPECT_TRUE(ConsoleHas("entered") && ConsoleHas("the second module runs"));
    ASSERT_EQ(progress.size(), 19U);
    EXPECT_EQ(progress[3], "AOT 4/17 Framework.dll");
    EXPECT_EQ(progress[18], "Hotfix 2/2 ZORVRuntime.dll");

    EXPECT_TRUE(Load());
    EXPECT_TRUE(progress.empty());
}

TEST_F(ModuleLoaderTest, ABadModuleFailsTheRunUntilItIsReplaced) {
    const std::string firstPath = Patch(first, firstImage);
    const std::string path = Patch(second, secondImage);
    const auto storeSigned = [&](const std::string& stored, const std::string& asModule, int version = kVersion) {
        base::WriteFile(path, stored);
        base::WriteFile(path + ".sig", ModuleFile::Sign(asModule, version, stored, keys.privateKey));
    };
    const std::pair<const char*, Callback<void()>> cases[] = {
        {"changed", [&] { base::WriteFile(path, ModuleFile::Encrypt(secondImage + "x")); }},
        {"unsigned", [&] { base::DeleteFile(path + ".sig"); }},
        {"signed by another",
         [&] { WriteModule(data, kHotModuleFolder, second, secondImage, base::NewSigningKeys().privateKey); }},
        {"signed as another module", [&] { storeSigned(ModuleFile::Encrypt(secondImage), first); }},
        // What a mirror could do with an older release: serve it as the current one.
        {"signed for an older version", [&] { storeSigned(ModuleFile::Encrypt(secondImage), second, kVersion - 1); }},
        {"signed for a newer version", [&] { storeSigned(ModuleFile::Encrypt(secondImage), second, kVersion + 1); }},
        {"signed in the earlier form, without a version",
         [&] {
             const std::string stored = ModuleFile::Encrypt(secondImage);
             base::WriteFile(path, stored);
             base::WriteFile(path + ".sig", base::Sign(second + stored, keys.privateKey));
         }},
        {"not encrypted", [&] { storeSigned("garbage", second); }},
        {"no module", [&] { Patch(second, "garbage"); }},
    };
    for (const auto& [name, spoil] : cases) {
        Patch(second, secondImage);
        spoil();
        EXPECT_FALSE(Load()) << name;
        EXPECT_FALSE(ConsoleHas("the second module runs")) << name;
        base::DeleteFile(path);
    }
    EXPECT_EQ(base::Split(Errors(), "Failed to load hot assembly " + path).size() - 1, std::size(cases));
    EXPECT_THAT(Errors(), HasSubstr(Format("not valid for patch version {0}", kVersion)));

    // Installed files of no known version: nothing downloaded can be checked.
    Patch(second, secondImage);
    EXPECT_FALSE(Load(0));
    EXPECT_THAT(Errors(), HasSubstr("no patch version"));

    base::WriteFile(firstPath, "loaded already, so it is not read again");
    Patch(second, secondImage);
    EXPECT_TRUE(Load());
    EXPECT_TRUE(ConsoleHas("the second module runs"));
}

TEST_F(ModuleLoaderTest, OnlyABuildWithoutAKeyThatSaysSoRunsUnsignedDownloads) {
    WriteModule(builtin, kHotModuleFolder, first, firstImage);
    WriteModule(data, kHotModuleFolder, second, secondImage);
    const std::string key = base::ToHex(keys.publicKey);
    // The one that runs comes last, for what it leaves in the console.
    const std::tuple<std::string, bool, bool> cases[] = {
        {"", false, false}, {"no hex", false, false}, {key, true, false}, {"", true, true}};
    for (const auto& [publicKey, allowed, runs] : cases) {
        SCOPED_TRACE(Format("key \"{0}\", unsigned allowed: {1}", publicKey, allowed));
        BuildSettings::modulePublicKey.Set(publicKey);
        BuildSettings::allowUnsignedModules.Set(allowed);
        EXPECT_EQ(Load(), runs);
        EXPECT_TRUE(engine::Modules::IsLoaded(first)) << "a built-in module needs no signature";
        EXPECT_EQ(ConsoleHas("the second module runs"), runs);
    }
    EXPECT_THAT(Errors(), HasSubstr("no public key"));

    // At the start, and only where it counts.
    BuildSettings::Check();
    BuildSettings::modulePublicKey.Set(key);
    BuildSettings::Check();
    EXPECT_EQ(base::Split(ConsoleText(engine::LogType::Warning), "modules run unchecked").size() - 1, 1U);
}

TEST_F(ModuleLoaderTest, MissingFilesAndBadMetadataAreOnlyLogged) {
    const char* folder = ModuleFile::kMetadataFolder;
    WriteModule(builtin, folder, "Framework.dll", engine::Modules::WriteMetadata("Framework.dll", 99));
    const auto unsignedFile = WriteModule(data, folder, "Json.dll", engine::Modules::WriteMetadata("Json.dll"));

    EXPECT_TRUE(Load());
    EXPECT_THAT(Errors(), HasSubstr("Framework.dll was refused with code 3"));
    EXPECT_THAT(Errors(), HasSubstr("Failed to load AOT metadata " + unsignedFile));
    EXPECT_EQ(base::Split(Errors(), "Failed to load hot assembly").size() - 1, 2U);
}

TEST_F(ModuleLoaderTest, TheSceneOpensReadyOnlyAfterASuccess) {
    builtin.Write("scenes/Ready.yaml", "[]");
    // The scene knows no patch version, so it loads built-in modules only.
    WriteModule(builtin, kHotModuleFolder, first, "garbage");
    engine::SceneObject::Create()->AddComponent<RaRizuVadazi>();
    RunUntil([&] { return ConsoleHas("DLL loading failed"); });
    Step(3);
    EXPECT_EQ(Game::CurrentScene(), "Unknown");

    WriteModule(builtin, kHotModuleFolder, first, firstImage);
    engine::SceneObject::Create()->AddComponent<RaRizuVadazi>();
    RunUntil([&] { return ConsoleHas("change scene finished") && Game::CurrentScene() == "Ready"; });
}

}  // namespace
}  // namespace lumbra
