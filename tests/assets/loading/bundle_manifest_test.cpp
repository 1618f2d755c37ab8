/*
 * Loads bundle manifests from files in two folders and checks which folder supplies each one, how
 * dependencies come out and which error each failure gives. The fixture's packer writes bundles
 * together with their manifests, and a test then adds, replaces or deletes single files before it
 * loads again.
 */
#include <gmock/gmock.h>

#include "base/files/files.h"
#include "support/assets/packed_assets_test.h"

namespace lumbra {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

using BundleManifests = support::PackedAssetsTest;

TEST(BundleNames, AreTheMd5OfTheLowerCasedPath) {
    EXPECT_EQ(BundleFileName("ABC"), "900150983cd24fb0d6963f7d28e17f72");
    // Lower-casing reaches beyond ASCII: Ä and Ω have small forms, while 图 has none and passes
    // through unchanged.
    EXPECT_EQ(BundleFileName("ÄΩ/图"), BundleFileName("äω/图"));
    // The check is case-sensitive: the same digits count as temporary in capitals but not in small
    // letters.
    EXPECT_FALSE(BundleManifest().IsTemp("d0d299df16546bf9be7274fbb25d90c9"));
    EXPECT_TRUE(BundleManifest().IsTemp("D0D299DF16546BF9BE7274FBB25D90C9"));
}

TEST_F(BundleManifests, EachFileComesFromTheRootBeforeTheBuiltinFolder) {
    packer.Add("a").AddText("t", "");
    Install();
    EXPECT_EQ(manifest->FindBundle("a/t").first, "a");

    // The data folder's reflection manifest replaces the built-in one instead of being merged with
    // it, so "patched" is found and "a/t", known a moment ago, is not. A root of blanks behaves
    // like no root.
    data.Write("bundles/reflection_manifest.yaml", "Assets: {patched: b}");
    BundleManifest blankRoot("  ");
    ASSERT_FALSE(blankRoot.Load("bundles/bundles", "bundles"));
    EXPECT_EQ(blankRoot.FindBundle("patched").first, "b");
    EXPECT_EQ(blankRoot.FindBundle("a/t").second->Message(), "[Bundlemanifest.FindBundle] not find Bundle, path: a/t");

    packer.Add("a", {"b"});
    packer.Add("b");
    packer.Write(data / "other/set");
    BundleManifest ownRoot(data / "other");
    ASSERT_FALSE(ownRoot.Load("set/bundles", "set"));
    EXPECT_THAT(ownRoot.GetDependencies(BundleFileName("a")), testing::ElementsAre(BundleFileName("b")));

    BundleManifest absolute;
    ASSERT_FALSE(absolute.Load(data / "other/set/bundles"));
    EXPECT_EQ(absolute.GetBundlePath(), data / "other/set");
}

TEST_F(BundleManifests, EachFailureHasItsError) {
    BundleManifest failing;
    const auto load = [&] { return failing.Load("bundles/bundles", "bundles").value_or("no error").Message(); };
    EXPECT_THAT(load(), StartsWith("[BundleManifest.Load] AssetBundle.LoadFromFile failed!"));

    // A bundle with nothing in it opens, so the same load now gets one stage further and fails on
    // the manifest asset inside.
    engine::BundleWriter().Save(builtin / "bundles/bundles");
    EXPECT_THAT(load(), StartsWith("[BundleManifest.Load] AssetBundle.LoadAsset failed!"));

    packer.Write(builtin / "bundles");
    base::DeleteFile(builtin / "bundles/reflection_manifest.yaml");
    EXPECT_THAT(load(), StartsWith("加载清单失败："));

    // This file is readable but has an unknown key. The error must end with its full path, which
    // also shows that the data folder was tried first.
    const std::string path = data.Write("bundles/reflection_manifest.yaml", "Unknown: 1");
    EXPECT_THAT(load(), testing::EndsWith(" path: " + path));
    EXPECT_TRUE(failing.FindBundle("x").second);
    TakeExceptions();
}

TEST_F(BundleManifests, OneThatFailedToLoadEndsInTheOrdinaryNotFoundError) {
    AssetWapperLoader::Initialize(std::make_shared<BundleManifest>(), std::make_shared<AssetBundleLoader>(), host);
    EXPECT_THAT(AssetWapperLoader::LoadAsset<engine::Object>("a", "t").error->Message(),
                HasSubstr("LoadAssetBundle failed! Bundle:" + BundleFileName(BasePath("a"))));
    EXPECT_TRUE(ConsoleHas("  • StreamingAssets: " + builtin / BundleFileName(BasePath("a")) + " (missing)\n"));
}

}  // namespace
}  // namespace lumbra
