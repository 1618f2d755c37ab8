/*
 * Covers the download helpers in two groups. The first needs no files: it formats sizes and texts,
 * and compares a remote package database with a local one to find what must be fetched. The second
 * runs in a launcher fixture, because it reads and writes the package databases and the stored
 * preferences.
 */
#include "installers/download_utility.h"

#include <gmock/gmock.h>

#include "assets/messages/asset_package.h"
#include "base/files/files.h"
#include "engine/platform/preferences.h"
#include "support/launcher/launcher_test.h"

namespace lumbra {
namespace {

using Framework::Vcs::AssetFullInfo;
using Framework::Vcs::Packages;
using testing::ElementsAre;

// Writes each asset as "package/name@md5", so that an expectation shows its package, its name and
// which side's hash was taken.
std::vector<std::string> PathsOf(const std::vector<AssetFullInfo>& assets) {
    std::vector<std::string> paths;
    paths.reserve(assets.size());
    for (const auto& info : assets) paths.push_back(info.Pkg + "/" + info.Name + "@" + info.Asset->Md5);
    return paths;
}

TEST(DownloadUtility, WritesSizesInTheLargestWholeUnit) {
    // Negative and small values stay in bytes. 1152 bytes are exactly 1.125 KB, and the tie is
    // rounded up to 1.13, where rounding ties to even would give 1.12.
    const std::pair<int64_t, std::string> cases[] = {{-5, "-5B"},      {1023, "1023B"},     {1024, "1.00KB"},
                                                     {1152, "1.13KB"}, {1048576, "1.00MB"}, {5LL << 30, "5.00GB"}};
    for (const auto& [bytes, text] : cases) EXPECT_EQ(DownloadUtility::FormatAnalysisFileSize(bytes), text);
    // Sizes below one KB count as a full one, while larger ones keep their fraction.
    EXPECT_EQ(DownloadUtility::ToKb(10), 1);
    EXPECT_EQ(DownloadUtility::ToKb(1536), 1.5F);
}

TEST(DownloadUtility, ResolvesKnownEscapesAfterFormatting) {
    // The backslashes are literal characters in the raw string. The known \n becomes a line break,
    // and the unknown \q stays as it is.
    EXPECT_EQ(DownloadUtility::FormatUnescape(R"({0}\n\q)", "2MB"), "2MB\n\\q");
    EXPECT_EQ(DownloadUtility::FormatUnescape("", 1), std::nullopt);
    EXPECT_EQ(DownloadUtility::Format("", 1), std::nullopt);
}

TEST(DownloadUtility, FindsMissingAndChangedAssets) {
    // Two of these add up to 6,000,000,000, more than 32 bits can hold, so the sums have to be
    // made in 64 bits.
    constexpr uint32_t kLarge = 3'000'000'000;
    Packages remote;
    remote.Pkgs["base"].Assets = {
        {"same", {{}, 1, "a", 1, 1}}, {"changed", {{}, 1, "b", kLarge, 1}}, {"optional", {{}, 1, "c", 20, 2}}};
    remote.Pkgs["og"].Assets = {{"same", {{}, 1, "a", kLarge, 3}}};
    Packages local;
    // "same" differs from the remote entry only in its second field, and its hash is equal, so it
    // does not count as changed.
    local.Pkgs["base"].Assets = {{"same", {{}, 0, "a", 1, 1}}, {"changed", {{}, 1, "old", 5, 1}}};

    // The minimum is made of the changed asset and og/same. The latter counts although base has an
    // asset with that name and hash, because packages are compared one by one. The maximum adds
    // the 20 bytes of "optional", whose last field is 2. Without a local database the unchanged
    // byte of base/same counts too, hence 21.
    EXPECT_EQ(DownloadUtility::GetNewestMinSize(&local, &remote), 2ULL * kLarge);
    EXPECT_EQ(DownloadUtility::GetNewestMaxSize(&local, &remote), 2ULL * kLarge + 20);
    EXPECT_EQ(DownloadUtility::GetNewestMaxSize(nullptr, &remote), 2ULL * kLarge + 21);

    // Only the requested names that need fetching are returned, so base/same is left out and the
    // unknown name is ignored.
    EXPECT_THAT(PathsOf(*DownloadUtility::GetNewestAssetFullInfo(&local, &remote, {"changed", "same", "unknown"})),
                ElementsAre("base/changed@b", "og/same@a"));
    EXPECT_FALSE(DownloadUtility::GetNewestAssetFullInfo(&local, &remote, {}));
    EXPECT_FALSE(DownloadUtility::GetNewestAssetFullInfo(&local, nullptr, {"same"}));

    std::vector<AssetFullInfo> list;
    // Results are appended to the same list in the order of the calls, and an unknown package adds
    // nothing. Unlike the minimum size, this includes the optional asset.
    for (const char* package : {"og", "unknown", "base"})
        DownloadUtility::GetObsoletePackageAssets(&local, &remote, package, list);
    EXPECT_THAT(PathsOf(list), ElementsAre("og/same@a", "base/changed@b", "base/optional@c"));
}

using DownloadUtilityFiles = support::LauncherTest;

TEST_F(DownloadUtilityFiles, KeepsBothDatabasesInTheSearchFolder) {
    // Has to be set before the game is created.
    runtimeConfiguration->dbFile = "packages.db";
    CreateGame();
    Packages installed;
    installed.Pkgs["base"].Assets["a"].Md5 = "1";

    EXPECT_TRUE(DownloadUtility::LoadRemoteDb().Pkgs.empty());
    DownloadUtility::WriteLocalPackagesFile(installed);

    EXPECT_TRUE(DownloadUtility::LoadLocalDb() == installed);
    EXPECT_THAT(DownloadUtility::GetAllDownloadAssetsFiles(data.Path()), testing::IsSupersetOf({"packages.db", "tmp"}));
    EXPECT_EQ(DownloadUtility::GetFileMd5Hash(DownloadUtility::GetRemotePackagesFile()),
              "d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(DownloadUtilityFiles, OnlyAStoredOneIsTrue) {
    // The second argument does not turn an unset flag true.
    EXPECT_FALSE(DownloadUtility::GetBoolPlayerSetting("flag", true));
    EXPECT_TRUE(DownloadUtility::SetBoolPlayerSetting("flag", true));
    EXPECT_TRUE(DownloadUtility::GetBoolPlayerSetting("flag"));
    // Only a stored 1 reads as true, so another non-zero number is false.
    engine::Preferences::SetInt("flag", 2);
    EXPECT_FALSE(DownloadUtility::GetBoolPlayerSetting("flag"));
}

}  // namespace
}  // namespace lumbra
