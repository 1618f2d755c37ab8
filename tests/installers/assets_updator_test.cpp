#include "installers/cdn/assets_updator.h"

#include <gmock/gmock.h>

#include "assets/localization/localization.h"
#include "base/crypto/digest.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/scope_guard.h"
#include "engine/assets/sprite.h"
#include "engine/loop/time.h"
#include "engine/net/network.h"
#include "framework/files/unix_path.h"
#include "framework/net/body_ceiling.h"
#include "installers/register_types.h"
#include "launcher/game.h"
#include "support/assets/packed_assets_test.h"
#include "support/base/file_faults.h"
#include "support/engine/test_server.h"

namespace lumbra {
namespace {

using BuildTool::LocalPatchAssetsManifest;
using BuildTool::PatchVersionAssetsManifest;
using testing::ElementsAre;
using Files = std::map<std::string, std::string>;

class CdnUpdate : public support::PackedAssetsTest {
protected:
    CdnUpdate() {
        RegisterInstallerTypes();
        // The analytics ask it for the release platform.
        const auto launcher = engine::SceneObject::Create("Game");
        launcher->SetActive(false);
        Game::instance = launcher->AddComponent<Game>();
        first.ServeFolder(site.Path());
        second.ServeFolder(site.Path());
    }

    static std::string PathOf(const std::string& name) { return "/" + UnixPath::GetPlatform() + "/Patches/" + name; }

    /// Puts a file on the mirrors.
    PatchEntry Offer(const std::string& name, const std::string& bytes, uint32_t patchVer = 3) const {
        site.Write(PathOf(Format("{0}/{1}", patchVer, name)).substr(1), bytes);
        return {name, std::ssize(bytes), patchVer, base::Md5Hex(bytes)};
    }

    void Publish(const PatchVersionAssetsManifest& list) const {
        ASSERT_FALSE(PatchVersionAssetsManifest::Save(site.Path() + kList, list));
    }
    void Publish(const std::vector<PatchEntry>& entries) const { Publish({.Assets = entries}); }

    /// Runs the manifest check of a new updater, and says whether it succeeded.
    bool Check(std::vector<std::string> mirrors) {
        std::vector<bool> errors;
        updator = std::make_shared<AssetsUpdator>("5", std::move(mirrors), host);
        updator->DownManifestError = [&](bool hasError) { errors.push_back(hasError); };
        Await(updator->DownManifest());
        EXPECT_EQ(errors.size(), 1);
        first.ClearRecords();
        return !errors.at(0);
    }
    bool Check() { return Check({first.Url(), second.Url()}); }

    bool Download() {
        std::optional<bool> result;
        updator->copyFileCallback = [&] { result = true; };
        updator->OnNetworkError = [&] { result = false; };
        updator->StartDownPath();
        RunUntil([&] { return result.has_value(); });
        return *result;
    }

    [[nodiscard]] Files Installed() const {
        Files files;
        for (const auto& [name, bytes] : data.Contents()) {
            if (name.starts_with("bundles/") && !base::IsTemporaryFile(name)) files[name.substr(8)] = bytes;
        }
        return files;
    }

    /// The hashes in the local manifest.
    [[nodiscard]] Files Recorded() const {
        Files hashes;
        const std::string path = LocalAssetManifestPath(data.Path());
        if (!base::FileExists(path)) return hashes;
        const auto local = LocalPatchAssetsManifest::Load(path).first;
        for (const auto& [name, info] : *local->Assets) hashes[name] = *info.hash;
        return hashes;
    }

    const std::string kList = PathOf("5/patch_assets_Manifest.yaml");
    support::TempFolder site;
    support::TestServer first;
    support::TestServer second;
    std::shared_ptr<AssetsUpdator> updator;
};

TEST_F(CdnUpdate, FetchesOnlyWhatIsNeitherInstalledNorCached) {
    EasyLocalization::Localization::Instance().SetCurrentLanguage(EasyLocalization::Language::English());
    PatchVersionAssetsManifest list{.Assets =
                                        std::vector{Offer("same", "s"), Offer("cached", "cc"), Offer("stale", "new"),
                                                    Offer("voice", "common"), Offer("sub/game.dll", "code")}};
    (*list.ExtraAssets)["English"] = {Offer("voice", "hello", 4)};
    (*list.ExtraAssets)["Japanese"] = {Offer("kana", "k")};
    Publish(list);
    builtin.Write("Patches/local_assets_Manifest.yaml",
                  "Assets: {same: {patchVer: 1, hash: " + base::Md5Hex("s") + "}}");
    data.Write("cache/cached", "cc");
    data.Write("cache/stale", "old");
    data.Write("HTTPCache/entry", "");

    ASSERT_TRUE(Check());
    EXPECT_EQ(updator->totalBytes, 3 + 5 + 4);
    std::string reports;
    updator->hotDllDic = Files{{"sub/game.dll", ""}};
    updator->downFinishCallback = [&] { reports += Format("fetched with {0} installed", Installed().size()); };
    updator->downFileCallBack = [&](int done, int total) { reports += Format(" {0}/{1}", done, total); };
    ASSERT_TRUE(Download());

    EXPECT_THAT(first.Paths(), ElementsAre(PathOf("3/stale"), PathOf("4/voice"), PathOf("3/sub/game.dll")));
    EXPECT_EQ(reports, "fetched with 0 installed 1/4 2/4 3/4 4/4");
    EXPECT_EQ(Installed(), (Files{{"cached", "cc"}, {"stale", "new"}, {"voice", "hello"}, {"sub/game.dll", "code"}}));
    EXPECT_EQ(Recorded().size(), 5);
    EXPECT_EQ(updator->downloadBytes, 12);
    EXPECT_TRUE(updator->havaDll);
    EXPECT_FALSE(base::FolderExists(data / "cache") || base::FolderExists(data / "HTTPCache"));

    ASSERT_TRUE(Check());
    EXPECT_EQ(updator->totalBytes, 0);
}

TEST_F(CdnUpdate, ABadListIsAFailedMirror) {
    Publish({Offer("a", "1")});
    const support::RefusingPort dead;
    EXPECT_TRUE(Check({dead.Url(), "no address", second.Url()}));
    EXPECT_GE(engine::Time::Scaled(), 4);
    EXPECT_TRUE(ConsoleHas("Retrying... Attempt 1/3") && ConsoleHas("Retrying... Attempt 2/3"));

    for (const char* text : {"<html>", "Assets: ~", ""}) {
        first.Serve(kList, text);
        EXPECT_TRUE(Check()) << text;
        EXPECT_EQ(updator->totalBytes, 1);
        EXPECT_FALSE(Check({first.Url()})) << text;
    }
    EXPECT_THAT(TakeExceptions(), testing::Not(testing::IsEmpty()));
    EXPECT_FALSE(Check({}));
    updator->StartDownPath();
    EXPECT_TRUE(ConsoleHas("serverPatch is null"));
}

TEST_F(CdnUpdate, ASilentMirrorGivesWayToTheNext) {
    Publish({Offer("a", "1234"), Offer("b", "56")});
    first.Answer(PathOf("3/b"), {.stall = true});
    ASSERT_TRUE(Check());
    uint64_t reported = 0;
    updator->downloadSpeedCallback = [&](uint64_t bytes) { reported += bytes; };
    updator->StartDownPath();
    RunUntil([&] { return first.StalledCount() == 1; });
    engine::net::Network::SkipTime(61);

    EXPECT_TRUE(Download());
    EXPECT_EQ(Installed(), (Files{{"a", "1234"}, {"b", "56"}}));
    EXPECT_EQ(reported, 4);
}

TEST_F(CdnUpdate, ABodyPastItsLengthOrItsCeilingGivesWayToTheNextMirror) {
    Publish({Offer("a", "1234")});
    const uint64_t ceiling = manifestCeiling.Bytes();
    manifestCeiling.Set(64 * 1024);
    const base::ScopeGuard restore([&] { manifestCeiling.Set(ceiling); });
    // Both begin as the sound ones do, and inflate to more than a megabyte.
    const std::string blanks(1 << 20, ' ');
    first.Answer(kList, {.body = site.Read(kList.substr(1)) + blanks, .gzip = true});
    first.Answer(PathOf("3/a"), {.body = "1234" + blanks, .gzip = true});

    ASSERT_TRUE(Check());
    EXPECT_TRUE(ConsoleHas(manifestCeiling.Text()));
    EXPECT_TRUE(Download());
    EXPECT_EQ(Installed(), (Files{{"a", "1234"}}));
    EXPECT_TRUE(ConsoleHas(engine::net::BodyTooLargeText(4)));
    EXPECT_EQ(first.RequestCount(PathOf("3/a")), 1);
}

TEST_F(CdnUpdate, AFileThatNoMirrorServesSoundlyInstallsNothing) {
    Publish({Offer("a", "1"), Offer("game.dll", "code")});
    first.Serve(PathOf("3/game.dll"), "evil");
    second.Answer(PathOf("3/game.dll"), {.status = 404});
    ASSERT_TRUE(Check());

    EXPECT_FALSE(Download());
    EXPECT_EQ(Installed(), Files());
    EXPECT_THAT(base::ListFiles(data / "cache"), ElementsAre(data / "cache/a"));
}

TEST_F(CdnUpdate, AHostileNameIsNeverAskedFor) {
    for (const BuildTool::Text& name : std::vector<BuildTool::Text>{"../x", "..\\x", data / "x", std::nullopt}) {
        Publish({PatchEntry{.name = name, .length = 1}});
        ASSERT_TRUE(Check());
        EXPECT_FALSE(Download());
        EXPECT_EQ(first.RequestCount(), 0);
    }
}

TEST_F(CdnUpdate, AFileLostFromTheCacheIsNotRecordedAndComesAgain) {
    Publish({Offer("lost", "1"), Offer("kept", "2")});
    ASSERT_TRUE(Check());
    updator->downFinishCallback = [&] { base::DeleteFile(data / "cache/lost"); };
    EXPECT_FALSE(Download());
    EXPECT_EQ(Recorded(), (Files{{"kept", base::Md5Hex("2")}}));

    updator->downFinishCallback = nullptr;
    EXPECT_TRUE(Download());
    EXPECT_THAT(first.Paths(), ElementsAre(PathOf("3/lost"), PathOf("3/kept"), PathOf("3/lost")));
}

TEST_F(CdnUpdate, NoFailedFileOperationPassesForSuccessOrSpoilsTheNextRun) {
    Publish({Offer("a", "1"), Offer("sub/b", "2")});
    const Files whole = {{"a", "1"}, {"sub/b", "2"}};
    for (int failing = 1, failures = 1; failures > 0; ++failing) {
        SCOPED_TRACE(failing);
        for (const char* folder : {"bundles", "cache", "Patches"}) base::DeleteFolder(data / folder);
        bool succeeded = false;
        {
            support::FileFaults faults(data.Path());
            // The log's writer uses the folder too.
            faults.FailWhen([failing, count = std::make_shared<std::atomic<int>>()](auto, const std::string& path) {
                return path.find("/log/") == path.npos && !path.ends_with("/log") && ++*count == failing;
            });
            succeeded = Check() && Download();
            failures = faults.Failures();
            EXPECT_THAT(TakeExceptions(), testing::Each(testing::HasSubstr("/Patches")));
        }
        for (const auto& [name, hash] : Recorded()) EXPECT_EQ(base::Md5Hex(Installed()[name]), hash);
        if (!succeeded) ASSERT_TRUE(Check() && Download());
        EXPECT_EQ(Installed(), whole);
        EXPECT_EQ(Recorded().size(), 2);
    }
}

TEST_F(CdnUpdate, APredownloadBringsAMissingDependencyPastACorruptMirror) {
    packer.Add("art").AddTexture("logo", support::SolidPng());
    packer.Add("menu", {"art"}).AddSprite("icon", "logo");
    Install();
    const std::string art = BundleFileName("art");
    Publish({Offer(art, base::ReadFile(BuiltinFileOf("art")))});
    base::DeleteFile(BuiltinFileOf("art"));
    first.Serve(PathOf("3/" + art), "corrupt");

    const auto predownloadAndLoad = [&](std::vector<std::string> mirrors) {
        const engine::Completion<bool> hasTexture;
        const auto load = [&](bool succeeded) {
            if (!succeeded) return static_cast<void>(hasTexture.SetResult(false));
            loader->LoadAsync<engine::Sprite>(
                "menu", "icon", [&](Handle<engine::Sprite> icon) { hasTexture.SetResult(icon && icon->texture); },
                true);
        };
        loader->PredownloadBundle(BundleFileName("menu"), std::move(mirrors), "5", nullptr, load,
                                  OnDemandAssetDownloader::DownloadStrategy::AssetsUpdator);
        return Await(hasTexture.GetFuture());
    };
    EXPECT_FALSE(predownloadAndLoad({first.Url()}));
    EXPECT_TRUE(predownloadAndLoad({first.Url(), second.Url()}));
    EXPECT_THAT(second.Paths(), ElementsAre(PathOf("3/" + art)));
}

TEST_F(CdnUpdate, TheQueuePlanDealsTheLargestFirst) {
    base::OrderedMap<std::string, PatchEntry> needed;
    for (const auto& [name, length] : {std::pair{"z", 5}, {"cached", 99}, {"a", 5}, {"big", 9}}) {
        needed[name] = {.length = length};
    }
    QueuePlan plan(2);
    plan.Distribute(needed, {});
    plan.Distribute(needed, {{"cached", ""}});

    using testing::Key;
    EXPECT_THAT(plan.downloadQueues, ElementsAre(ElementsAre(Key("big"), Key("a")), ElementsAre(Key("z"))));
    EXPECT_THAT(plan.queueTotalFiles, ElementsAre(2, 1));
}

}  // namespace
}  // namespace lumbra
