/*
 * Checks how missing bundles are fetched on demand, with a scripted updater in place of a real
 * download. The fixture installs three bundles and deletes the built-in file of "art", on which
 * the other two depend. The downloader sets hooks in the updater and starts its check and download
 * steps, and the script then decides which hooks fire and when. Results arrive through callbacks,
 * and some of them need game time to advance first.
 */
#include <gmock/gmock.h>

#include "base/exception.h"
#include "base/files/files.h"
#include "engine/assets/sprite.h"
#include "support/assets/packed_assets_test.h"

namespace lumbra {
namespace {

using Downloader = OnDemandAssetDownloader;
using Strategy = Downloader::DownloadStrategy;

/// An updater whose two steps the test writes.
struct ScriptedUpdater {
    // The downloader assigns these four hooks through the pointers it gets at registration. The
    // script only calls them.
    Callback<void(bool)> DownManifestError;
    Callback<void()> downFinishCallback;
    Callback<void()> copyFileCallback;
    Callback<void()> OnNetworkError;

    // Both default steps succeed at once: the argument false reports that the manifest check had
    // no error.
    Callback<void()> check = [this] { DownManifestError(false); };
    Callback<void()> download = [this] { Finish(); };

    // The end of the download is announced before the end of the copy, and the downloader waits
    // for the second.
    void Finish() const {
        downFinishCallback();
        copyFileCallback();
    }
};

class OnDemandDownload : public support::PackedAssetsTest {
protected:
    OnDemandDownload() {
        packer.Add("art").AddTexture("logo", support::SolidPng());
        packer.Add("frames", {"art"});
        // "art" is reachable directly and through "frames", so the list of needed downloads has to
        // name it once and not twice.
        packer.Add("menu", {"art", "frames"}).AddSprite("icon", "logo").AddSprite("other", "logo");
        Install();
        base::DeleteFile(BuiltinFileOf("art"));
        // The lambda reads the updater when a download starts, not at registration. Tests can
        // therefore change its steps or replace the whole object, but must do so before they start
        // the download.
        Downloader::RegisterUpdater("AssetsUpdator", [this](const auto&, const auto&, const auto&) {
            return Downloader::Updater{.CheckUpdate = updater->check,
                                       .StartDownPath = updater->download,
                                       .DownManifestError = &updater->DownManifestError,
                                       .downFinishCallback = &updater->downFinishCallback,
                                       .copyFileCallback = &updater->copyFileCallback,
                                       .OnNetworkError = &updater->OnNetworkError};
        });
    }

    bool Download(std::optional<Downloader::DownloadConfig> config, Strategy strategy = Strategy::AssetsUpdator) {
        std::optional<bool> result;
        Await(Downloader::DownloadMissingBundles(
            {BundleFileName("art")}, manifest, std::move(config), nullptr, [&](bool got) { result = got; }, strategy));
        // Throws if the callback never ran, so a download that finishes without an answer fails
        // the test.
        return result.value();
    }

    Handle<engine::Sprite> LoadAsync(const std::string& file) {
        const engine::Completion<Handle<engine::Sprite>> loaded;
        loader->LoadAsync<engine::Sprite>("menu", file, [=](Handle<engine::Sprite> s) { loaded.SetResult(s); }, true);
        return Await(loaded.GetFuture());
    }

    // Kept on the heap because its default steps capture its own address, and the downloader holds
    // pointers to its hooks.
    std::unique_ptr<ScriptedUpdater> updater = std::make_unique<ScriptedUpdater>();
};

TEST_F(OnDemandDownload, APredownloadEndsAfterTheCopyAndRevivesAFailedBundle) {
    EXPECT_THAT(loader->CheckBundleDownloadNeeds(BundleFileName("menu")), testing::ElementsAre(BundleFileName("art")));
    // The sprite itself loads, but its texture lies in the missing bundle. This also makes "art" a
    // bundle that has already failed to open.
    ASSERT_FALSE(LoadAsync("icon")->texture);

    std::optional<bool> result;
    const auto predownload = [&] {
        result.reset();
        loader->PredownloadBundle(
            BundleFileName("menu"), {"url"}, "2", nullptr, [&](bool got) { result = got; }, Strategy::AssetsUpdator);
    };
    // The files count as downloaded but not yet as copied, so even a second later there must be no
    // answer.
    updater->download = [&] { updater->downFinishCallback(); };
    predownload();
    Advance(1);
    EXPECT_FALSE(result.has_value());

    // The bundle has to be in the data folder before the copy is announced, because the downloader
    // then looks whether it has arrived.
    packer.Write(data / "bundles");
    updater->copyFileCallback();
    Advance(0.2);
    EXPECT_EQ(result, true);
    // The earlier failure to open "art" must not be remembered, or this sprite would lack its
    // texture too.
    EXPECT_TRUE(LoadAsync("other")->texture);

    // Nothing is missing any more, so the answer comes within the call, without advancing the
    // time.
    predownload();
    EXPECT_EQ(result, true);
}

TEST_F(OnDemandDownload, APredownloadThatLosesItsHostStillAnswers) {
    std::optional<bool> result;
    // This download never reports anything. Destroying the host is the only thing that can end it,
    // and the caller still has to hear false.
    updater->download = [] {};
    loader->PredownloadBundle(
        BundleFileName("menu"), {"url"}, "2", nullptr, [&](bool got) { result = got; }, Strategy::AssetsUpdator);
    engine::DestroyImmediate(host);
    Advance(0.2);
    EXPECT_EQ(result, false);
}

TEST_F(OnDemandDownload, EveryFailureEndsWithFalse) {
    // Each case pairs a text expected in the console with the change that provokes it. The order
    // matters for the last two: the sixth destroys the host after half a second, and the seventh
    // needs it gone. The first changes nothing, so the updater finishes although no bundle was
    // written.
    const std::pair<const char*, Callback<void()>> cases[] = {
        {"The patch did not bring", [] {}},
        {"cannot start a download", [&] { updater->check = nullptr; }},
        {"Manifest check failed", [&] { updater->check = [&] { updater->DownManifestError(true); }; }},
        {"Network error occurred", [&] { updater->download = [&] { updater->OnNetworkError(); }; }},
        {"Failed to start download: disk", [&] { updater->download = [] { throw base::IoError("disk"); }; }},
        {"Behaviour was destroyed", [&] { updater->download = [&] { engine::Destroy(host, 0.5f); }; }},
        {"Behaviour is null in config", [] {}},
    };
    EXPECT_FALSE(Download({{{}, "2", host}}));
    EXPECT_TRUE(ConsoleHas("No download URLs configured"));
    for (const auto& [log, arrange] : cases) {
        // A new updater for each case keeps the steps of the previous one from leaking into it.
        updater = std::make_unique<ScriptedUpdater>();
        arrange();
        EXPECT_FALSE(Download({{{"url"}, "2", host}})) << log;
        EXPECT_TRUE(ConsoleHas(log)) << log;
    }
    EXPECT_FALSE(Download(std::nullopt));
    // Skipping counts as success even without a configuration and although the bundle is still
    // missing.
    EXPECT_TRUE(Download(std::nullopt, Strategy::Skip));
}

}  // namespace
}  // namespace lumbra
