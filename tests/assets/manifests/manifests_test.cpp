/*
 * Writes manifest records to YAML in a temporary data folder, reads them back, and checks the
 * exact text and error messages. StringConvert and Load return a pair of record and error, while
 * Save returns just an optional error, so a false result means success. Failures also reach the
 * engine's exception list, which the tests collect through TakeExceptions.
 */
#include <gmock/gmock.h>

#include "assets/manifests/build_manifests.h"
#include "assets/manifests/patch_manifests.h"
#include "assets/manifests/versions_manifest.h"
#include "base/exception.h"
#include "support/base/file_faults.h"
#include "support/base/temp_folder.h"
#include "support/engine/engine_test.h"

namespace lumbra::BuildTool {
namespace {

using testing::HasSubstr;
using Manifests = support::EngineTest;

TEST_F(Manifests, APatchListIsWrittenInBlockStyleWithoutZeroValues) {
    // The same text is the input and the expected output, so layout, key order and quoting must
    // survive the round trip. The second asset has a name alone, which shows that a zero length or
    // patchVer is left out. The length needs more than 32 bits, and 4294967295 is the largest
    // uint32_t.
    const std::string text = R"(Version: 1.10
PatchVer: 10
Assets:
  - name: b
    length: 5000000000
    patchVer: 4294967295
    hash: 00ff
  - name: 中文
ExtraAssets:
  Japanese:
    - name: "null"
  English: []
)";
    const auto [list, error] = PatchVersionAssetsManifest::StringConvert(text);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Assets->at(1).hash, std::nullopt);

    // The folder "new" does not exist yet, so Save has to create it.
    EXPECT_FALSE(PatchVersionAssetsManifest::Save(data / "new/list.yaml", *list));
    EXPECT_EQ(data.Read("new/list.yaml"), text);

    // Version is an empty string here, not an absent one, so it is written in quotes.
    EXPECT_FALSE(LocalPatchAssetsManifest::Save(data / "local.yaml", {}));
    EXPECT_EQ(data.Read("local.yaml"), "Version: \"\"\nAssets: {}\n");

    UploadManifest upload;
    // A false map value is still written, because dropping it would lose the key as well.
    upload.Packages->emplace("art", false);
    EXPECT_FALSE(UploadManifest::Save(data / "upload.yaml", upload));
    EXPECT_EQ(data.Read("upload.yaml"), "Packages:\n  art: false\n");
}

TEST_F(Manifests, AwkwardTextsSurviveWritingAndReading) {
    AssetsManifest written;
    // Unquoted, these would read back as null, a comment, a list, an alias or broken YAML, or lose
    // their spaces. Each one serves as key and value, so quoting is checked in both places.
    for (const char* text : {"", "~", "null", "a: b", "#x", " padded ", "two\nlines", "- x", "[", "*a", "\"", "\\"}) {
        written.Assets->emplace(text, text);
    }
    ASSERT_FALSE(AssetsManifest::Save(data / "map.yaml", written));
    EXPECT_EQ(AssetsManifest::Load(data / "map.yaml").first.value().Assets, written.Assets);
}

TEST_F(Manifests, NullIsAbsentAndNumbersAreDecimal) {
    // 010 must give 10, not the octal 8. "Assets:" without a value is an explicit null and clears
    // the field, while ExtraAssets is not mentioned and keeps its non-null default.
    const auto list = PatchVersionAssetsManifest::StringConvert("Version: ~\nPatchVer: 010\nAssets:\n").first.value();
    EXPECT_EQ(list.Version, std::nullopt);
    EXPECT_EQ(list.PatchVer, 10u);
    EXPECT_FALSE(list.Assets);
    EXPECT_TRUE(list.ExtraAssets);

    const auto bundles =
        AssetBundlesManifest::StringConvert("AssetBundles: {a: null, b: {Assets: null}}").first.value();
    // The key "a" must remain with a null value, since at() throws when the key is missing.
    EXPECT_FALSE(bundles.AssetBundles->at("a"));
    EXPECT_FALSE(bundles.AssetBundles->at("b")->Assets);
}

TEST_F(Manifests, ABadTextGivesAnErrorAndNoRecord) {
    // The cases include a key in the wrong letter case, an unknown field, a null list item and
    // 4294967296, which is one more than uint32_t can hold.
    for (const std::string text :
         {"", "plain", "- a", "version: 1", "PatchVer: -1", "PatchVer: 4294967296", "Assets: [", "Assets: {a: b}",
          "Assets: [{name: a, crc: 1}]", "Assets: [~]", "Version: [1]"}) {
        const auto [list, error] = PatchVersionAssetsManifest::StringConvert(text);
        EXPECT_FALSE(list) << text;
        EXPECT_EQ(error.value().Message(), "[RealAssetBundlesManifest::Load] Load mainifest file failed! yaml=" + text);
        // Taking the exceptions also empties the list, so each pass counts its own single failure.
        EXPECT_EQ(TakeExceptions().size(), 1u);
    }
    EXPECT_EQ(VersionsManifest::Load(data / "none").second.value().Message(),
              "[VersionsManifest::Load] Read mainifest file failed! filename=" + data / "none");
    TakeExceptions();
}

TEST_F(Manifests, AFailedSaveLeavesWhatWasThere) {
    data.Write("local.yaml", "old");
    {
        // Inside the data folder a file where a folder belongs would be cleared away.
        const support::TempFolder elsewhere;
        elsewhere.Write("local.yaml", "old");
        EXPECT_THAT(AlreadyAssetBundlesManifest::Save(elsewhere / "local.yaml/x.yaml", {}).value().Message(),
                    HasSubstr("CreateDirectoryNotExists"));
    }
    // The path is logged for information even when the save then fails.
    EXPECT_THAT(ConsoleText(engine::LogType::Information), HasSubstr("local.yaml/x.yaml"));
    EXPECT_THAT(PackagesManifest::Save(data / "missing/x.yaml", {}).value().Message(), HasSubstr(", Pkgs.count=0"));

    support::FileFaults faults;
    faults.FailAll();
    EXPECT_EQ(LocalPatchAssetsManifest::Save(data / "local.yaml", {}).value().Message(),
              "[AbDetails::Save] Save mainifest to file failed! filename=" + data / "local.yaml");
    // An exact match on the folder's contents also proves that no half-written or temporary file
    // stays behind.
    EXPECT_THAT(data.Contents(), testing::ElementsAre(testing::Pair("local.yaml", "old")));
    EXPECT_EQ(TakeExceptions().size(), 3u);
}

TEST_F(Manifests, AVersionsManifestDescribesFilesOnDisk) {
    EXPECT_THROW(VersionFileInfo(data / "none"), base::IoError);
    VersionFileInfo file(data.Write("a.b.txt", "abc"));
    // This equals -1 converted to uint32_t. The search for version -1 at the end must still find
    // nothing, so the comparison may not wrap around.
    file.PatchVer = 4294967295;
    EXPECT_EQ(file.NameWithoutExt, "a.b");
    EXPECT_EQ(file.Hash, "900150983cd24fb0d6963f7d28e17f72");

    VersionsManifest written{.Ver = std::nullopt};
    written.VersionFileInfos->emplace("a", file);
    // Its PatchVer is 0, which makes it the one match in the search for version 0 below.
    written.VersionFileInfos->emplace("blank", VersionFileInfo());
    ASSERT_FALSE(VersionsManifest::Save(data / "out/versions.yaml", written));

    const VersionsManifest read = VersionsManifest::Load(data / "out/versions.yaml").first.value();
    // Ver was written as nullopt, and reading such a file gives 0.1.0.
    EXPECT_EQ(read.Ver, "0.1.0");
    EXPECT_TRUE(read.FindAllFiles().at(0).IsSame(file));
    EXPECT_EQ(read.FindAllFiles().at(0).LastWriteTime, file.LastWriteTime);
    EXPECT_EQ(read.FindFilesByPatchVersion(0).size(), 1u);
    EXPECT_TRUE(read.FindFilesByPatchVersion(-1).empty());
}

}  // namespace
}  // namespace lumbra::BuildTool
