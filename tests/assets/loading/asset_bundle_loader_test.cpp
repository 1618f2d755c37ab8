#include <map>
#include <random>

#include <gmock/gmock.h>

#include "assets/loading/damaged_bundles.h"
#include "base/files/files.h"
#include "engine/assets/sprite.h"
#include "support/assets/packed_assets_test.h"

namespace lumbra {
namespace {

using engine::Sprite;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using Status = AssetBundleLoader::ABStatus;

/// The sprites of "menu" and "shop" both show the texture of "art", which depends on "fonts".
class BundleLoading : public support::PackedAssetsTest {
protected:
    BundleLoading() {
        packer.Add("fonts");
        packer.Add("art", {"fonts"}).AddTexture("logo", support::SolidPng());
        packer.Add("menu", {"fonts", "art"}).AddSprite("icon", "logo").AddSprite("other", "logo");
        packer.Add("shop", {"art"}).AddSprite("icon", "logo");
        Install();
    }

    static std::string Name(const std::string& path) { return BundleFileName(path); }
    int Count(const std::string& path) const { return loader->bundles().RefCount(Name(path)); }

    /// The paths of the engine's open bundles, oldest first.
    static std::vector<std::string> Open() {
        std::vector<std::string> paths;
        for (const auto& bundle : engine::Bundle::AllOpen()) {
            for (const char* path : {"fonts", "art", "menu", "shop"}) {
                if (Name(path) == bundle->Name()) paths.emplace_back(path);
            }
        }
        return paths;
    }

    engine::Future<Handle<Sprite>> Start(const std::string& path, const std::string& file = "icon",
                                         bool autoRelease = true) {
        const engine::Completion<Handle<Sprite>> loaded;
        loader->LoadAsync<Sprite>(path, file, [loaded](Handle<Sprite> got) { loaded.SetResult(got); }, autoRelease);
        return loaded.GetFuture();
    }
};

TEST_F(BundleLoading, ASynchronousLoadOpensTheBundleFirstAndAnAsynchronousOneLast) {
    const auto [sprite, error, name] = loader->Load<Sprite>("MENU", "icon", true);
    EXPECT_TRUE(sprite->texture);
    EXPECT_EQ(name, Name("menu"));
    EXPECT_THAT(Open(), ElementsAre("menu", "fonts", "art"));
    EXPECT_FALSE(loader->Load<Sprite>("menu", "absent", true).error);

    loader->UnLoadAll(true);
    EXPECT_FALSE(sprite);
    EXPECT_TRUE(Await(Start("menu"))->texture);
    EXPECT_THAT(Open(), ElementsAre("art", "fonts", "menu"));
}

TEST_F(BundleLoading, ReferencesKeepSharedDependenciesOpen) {
    EXPECT_EQ(loader->LoadAll<Sprite>("menu", false).result.size(), 2);
    loader->Load<Sprite>("menu", "icon", false);
    loader->Load<Sprite>("menu", "icon", true);
    Await(Start("shop", "icon", false));
    EXPECT_EQ(Count("menu"), 2);
    EXPECT_EQ(Count("fonts"), 3);

    loader->UnLoad(Name("menu"), false);
    loader->ReleaseUnusedAssetBundle(false);
    EXPECT_EQ(Open().size(), 4);
    loader->UnloadN(Name("menu"), -1, false);
    EXPECT_THAT(Open(), UnorderedElementsAre("shop", "art", "fonts"));
    loader->UnloadN(Name("shop"), 2, false);
    EXPECT_THAT(Open(), IsEmpty());
    EXPECT_EQ(Count("shop"), -1);

    loader->Load<Sprite>("menu", "icon", true);
    loader->ReleaseUnusedAssetBundle(false);
    EXPECT_THAT(Open(), IsEmpty());
    EXPECT_EQ(Count("shop"), 0);
}

TEST_F(BundleLoading, ADependencyClosedByAnotherUnloadIsOpenedAgain) {
    loader->LoadBundle("menu");
    loader->UnLoad(Name("shop"), false);
    ASSERT_THAT(Open(), ElementsAre("menu"));
    EXPECT_TRUE(loader->Load<Sprite>("menu", "icon", true).result->texture);

    loader->UnLoad(Name("shop"), false);
    const auto first = Start("menu", "absent");
    EXPECT_TRUE(Await(Start("menu", "other"))->texture);
}

TEST_F(BundleLoading, ASweepInEveryFrameDoesNotSpoilAnAsynchronousLoad) {
    const auto pending = Start("menu");
    RunUntil([&] {
        loader->ReleaseUnusedAssetBundle(false);
        return pending.IsDone();
    });
    EXPECT_TRUE(pending.Result()->texture);
}

TEST_F(BundleLoading, AMissingOrBrokenFileFailsOnlyItsOwnLoads) {
    base::DeleteFile(BuiltinFileOf("art"));
    base::WriteFile(BuiltinFileOf("shop"), "not a bundle");

    EXPECT_FALSE(Await(Start("menu"))->texture);
    EXPECT_FALSE(Await(Start("shop", "icon", false)));
    EXPECT_TRUE(ConsoleHas("AssetBundle " + Name("art") + " failed to load, skipping"));
    EXPECT_TRUE(ConsoleHas("AssetBundle.LoadFromFileAsync failed! Path=" + BuiltinFileOf("shop")));
    EXPECT_TRUE(loader->Load<Sprite>("shop", "icon", false).error);
    EXPECT_EQ(Count("fonts"), 0);

    // Only a synchronous load tries a failed bundle again.
    packer.Write(data / "bundles");
    EXPECT_FALSE(Await(Start("shop")));
    EXPECT_TRUE(loader->Load<Sprite>("shop", "icon", true).result->texture);
}

TEST_F(BundleLoading, AFileThatIsThereButRefusedIsReportedToWhoeverInstalledIt) {
    std::vector<std::string> reports;
    DamagedBundles::SetListener([&](const std::string& path) {
        reports.push_back(path);
        return path.starts_with(data.Path());
    });
    base::DeleteFile(BuiltinFileOf("art"));
    base::WriteFile(BuiltinFileOf("shop"), "not a bundle");
    EXPECT_FALSE(Await(Start("shop")));
    EXPECT_FALSE(loader->Load<Sprite>("shop", "icon", true).result);
    EXPECT_THAT(reports, ElementsAre(BuiltinFileOf("shop"), BuiltinFileOf("shop")));
    EXPECT_EQ(DamagedBundles::Count(), 0);

    // The index and the asset-path map, where patches put them. A missing or unreadable built-in copy is no report.
    reports.clear();
    const std::string index = data.Write("bundles/bundles", "not a bundle");
    EXPECT_TRUE(BundleManifest().Load("bundles/bundles", "bundles"));
    engine::BundleWriter().Save(index);
    EXPECT_TRUE(BundleManifest().Load("bundles/bundles", "bundles"));
    base::DeleteFile(index);
    const std::string paths = data.Write("bundles/reflection_manifest.yaml", "Assets: [");
    EXPECT_TRUE(BundleManifest().Load("bundles/bundles", "bundles"));
    base::DeleteFile(paths);
    base::WriteFile(builtin / "bundles/reflection_manifest.yaml", "Assets: [");
    EXPECT_TRUE(BundleManifest().Load("bundles/bundles", "bundles"));
    EXPECT_THAT(reports, ElementsAre(index, index, paths));
    EXPECT_EQ(DamagedBundles::Count(), 3);
    DamagedBundles::SetListener(nullptr);
    TakeExceptions();
}

TEST_F(BundleLoading, ASynchronousLoadOvertakesAPendingOpenAndKeepsItsReference) {
    const auto pending = Start("fonts");
    ASSERT_EQ(loader->bundles().StatusOf(Name("fonts")), Status::Loading);
    loader->Load<Sprite>("fonts", "icon", false);
    Await(pending);
    EXPECT_EQ(Count("fonts"), 1);
    EXPECT_THAT(Open(), ElementsAre("fonts"));
}

TEST_F(BundleLoading, AStoppedRoutineDoesNotBlockLaterLoads) {
    (void)Start("menu");
    host->StopAllRoutines();
    EXPECT_TRUE(Await(Start("menu"))->texture);
    EXPECT_EQ(Open().size(), 3);
}

TEST_F(BundleLoading, AnAsynchronousUnloadClosesJustThatBundle) {
    const auto sprite = loader->Load<Sprite>("menu", "icon", false).result;
    loader->UnLoadAsync(Name("menu"), true);
    Step();
    EXPECT_THAT(Open(), ElementsAre("fonts", "art"));
    EXPECT_TRUE(sprite);
    EXPECT_TRUE(loader->Load<Sprite>("menu", "other", true).result);
}

TEST_F(BundleLoading, ResidentBundlesAreNeitherCountedNorClosedNorOpenedTwice) {
    struct ResidentFonts : BundleManifest {
        bool IsTemp(const std::string& name) const override { return name != Name("fonts"); }
    };
    const auto resident = std::make_shared<ResidentFonts>();
    resident->Load("bundles/bundles", "bundles");
    loader->UseManifest(resident, host);

    for (int round = 0; round < 2; ++round) {
        loader->Load<Sprite>("menu", "icon", false);
        EXPECT_EQ(Count("fonts"), 0);
        loader->UnloadN(Name("menu"), 1, false);
        loader->UnLoadAll(false);
        EXPECT_THAT(Open(), ElementsAre("fonts"));
    }
}

TEST_F(BundleLoading, WithoutAManifestOrAHostEveryOperationFailsCleanly) {
    const auto idle = std::make_shared<AssetBundleLoader>();
    EXPECT_TRUE(idle->UseManifest(nullptr, host));
    EXPECT_EQ(idle->LoadAll<Sprite>("menu", true).error->Message(),
              "[AssetBundleLoader.Load] manifest is null! Need call UseManifest before Load!");
    EXPECT_TRUE(idle->LoadAllAsync<Sprite>("menu", nullptr, true));
    EXPECT_EQ(idle->LoadScene("Ready"), "Ready");
    idle->UnLoadScene("Ready", false);
    idle->UnloadN("x", 1, false);
    idle->UnLoadAll(false);

    int failures = 0;
    const auto strategy = AssetBundleLoader::DownloadStrategy::Skip;
    const auto count = [&](const std::optional<Error>& error) { failures += error.has_value(); };
    idle->LoadSceneAsync("Ready", count, {});
    idle->LoadSceneWithOnDemandDownload("Ready", {}, "", count, nullptr, {}, strategy);
    idle->PredownloadBundle("x", {}, "", nullptr, [&](bool succeeded) { failures += !succeeded; }, strategy);
    EXPECT_EQ(failures, 3);

    host->Owner().SetActive(false);
    EXPECT_TRUE(loader->LoadAsync<Sprite>("menu", "icon", nullptr, true));
    engine::DestroyImmediate(host);
    EXPECT_TRUE(loader->LoadAsync<Sprite>("menu", "icon", nullptr, true));
}

TEST_F(BundleLoading, AnyInterleavingCallsBackOnceAndLeavesNothingOpen) {
    std::mt19937 random(7);
    std::map<int, int> calls;
    for (int i = 0; i < 300; ++i) {
        const std::string path = random() % 2 ? "menu" : "shop";
        switch (random() % 8) {
            case 0: loader->Load<Sprite>(path, "icon", random() % 2); break;
            case 1: loader->UnloadN(Name(path), 1, random() % 2); break;
            case 2: loader->UnLoadAsync(Name(path), false); break;
            case 3: random() % 3 ? loader->UnLoadAll(random() % 2) : Reload(); break;
            case 4:
            case 5: Step(); break;
            default:
                calls[i] = 0;
                loader->LoadAsync<Sprite>(path, "icon", [&calls, i](Handle<Sprite>) { ++calls[i]; }, random() % 2);
        }
    }
    const auto calledOnce = testing::Each(testing::Pair(testing::_, 1));
    RunUntil([&] { return testing::Value(calls, calledOnce); });
    Settle();
    loader->UnLoadAll(false);
    EXPECT_THAT(calls, calledOnce);
    EXPECT_THAT(Open(), IsEmpty());
}

}  // namespace
}  // namespace lumbra
