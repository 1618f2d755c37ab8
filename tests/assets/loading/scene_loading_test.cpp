/*
 * Loads scenes from bundles by both roads, with and without a download configuration, and checks
 * what is drawn, which scene becomes active, how failures are reported and what stays open.
 * Setting or clearing the configuration chooses the road for the loads that follow. The static
 * helper turns the callback into a message that the tests can compare.
 */
#include <gmock/gmock.h>

#include "support/assets/packed_assets_test.h"
#include "support/engine/ui_driver.h"

namespace lumbra {
namespace {

using engine::LoadMode;
using testing::HasSubstr;
namespace Scenes = engine::Scenes;

constexpr engine::Pixel kRed{255, 0, 0, 255};
constexpr engine::Pixel kGreen{0, 255, 0, 255};

class SceneLoading : public support::PackedAssetsTest {
protected:
    SceneLoading() {
        packer.Add("art").AddPicture("logo", support::SolidPng(kRed));
        packer.Add("Ready", {"art"}).AddScene("Scenes/Ready.scene", R"(
- Canvas:
  children:
    - {RectangleTransform: {sizeDelta: [200, 200]}, Image: {sprite: logo}}
)");
        // The bundle and its scene are found, but the scene names an unknown component, so the
        // failure comes late, when its contents are read.
        packer.Add("Broken").AddScene("Broken.scene", "- NoSuchComponent:");
        // The installed bundles start with 17 filler characters. The patch below uses a different
        // character but the same number of them.
        Install(std::string(17, '#'));
    }

    /// The error's message, or the empty text.
    static std::string Load(const std::string& scene, LoadMode mode = LoadMode::Single) {
        const engine::Completion<std::string> done;
        AssetWapperLoader::LoadScene(
            scene, [done](const std::optional<Error>& error) { done.SetResult(error ? error->Message() : ""); }, mode);
        return Await(done.GetFuture());
    }
};

TEST_F(SceneLoading, ShowsThePictureOfADependencyAndThenItsPatch) {
    ASSERT_EQ(Load("Ready"), "");
    EXPECT_EQ(support::PixelAt({640, 360}), kRed);

    engine::BundleWriter(BundleFileName("art"))
        .AddPicture("logo", support::SolidPng(kGreen))
        .Save(data / ("bundles/" + BundleFileName("art")), std::string(17, '?'));
    // The picture from the built-in bundle was already shown, so the loader is started afresh to
    // take the patched file from the data folder.
    Reload();
    AssetWapperLoader::SetDownloadConfig({"http://mirror.invalid"}, "2");
    ASSERT_EQ(Load("Ready"), "");
    EXPECT_EQ(support::PixelAt({640, 360}), kGreen);

    // Another spelling of the name still finds the scene, and its dependency "art" has to be
    // closed along with it.
    AssetWapperLoader::UnLoadScene("READY");
    EXPECT_THAT(engine::Bundle::AllOpen(), testing::IsEmpty());
}

TEST_F(SceneLoading, OnlyTheLoadWithoutAConfigurationActivatesTheScene) {
    AssetWapperLoader::SetDownloadConfig({"http://mirror.invalid"}, "2");
    ASSERT_EQ(Load("Ready", LoadMode::Additive), "");
    // The load with a configuration leaves the unnamed scene active. The second load activates
    // "Ready".
    EXPECT_EQ(Scenes::Active()->Name(), "");

    AssetWapperLoader::ClearDownloadConfig();
    ASSERT_EQ(Load("rEADY", LoadMode::Additive), "");
    EXPECT_EQ(Scenes::Active()->Name(), "Ready");
    // Each of the two loads holds its own count on the dependency.
    EXPECT_EQ(loader->bundles().RefCount(BundleFileName("art")), 2);
}

TEST_F(SceneLoading, BothRoadsReportEveryFailure) {
    for (const bool configured : {false, true}) {
        if (configured) AssetWapperLoader::SetDownloadConfig({"http://mirror.invalid"}, "2");
        EXPECT_THAT(Load("Missing"), HasSubstr("LoadAssetBundle failed!"));
        EXPECT_THAT(Load("art"), HasSubstr("No scene paths found in bundle: " + BundleFileName("art")));
        EXPECT_THAT(Load("Broken"), HasSubstr("NoSuchComponent"));
    }
    EXPECT_TRUE(ConsoleHas("Found 1 missing bundles"));
    // A failed load counts as well: one for each pass of the loop.
    EXPECT_EQ(loader->bundles().RefCount(BundleFileName("Missing")), 2);
}

TEST_F(SceneLoading, ThePlainLoadCallsBackOnlyOnSuccess) {
    // Without a callback the result is the scene's path inside the bundle, or the given name if
    // the bundle cannot be loaded.
    EXPECT_EQ(loader->LoadScene("READY"), "Scenes/Ready.scene");
    EXPECT_EQ(loader->LoadScene("Missing"), "Missing");

    std::vector<std::string> loaded;
    // Three of the four fail in different ways, and their callbacks must stay silent instead of
    // reporting an error.
    for (const char* scene : {"Missing", "art", "Broken", "Ready"}) {
        loader->LoadScene(scene, [&loaded, scene] { loaded.emplace_back(scene); }, LoadMode::Additive);
    }
    Step(5);
    EXPECT_THAT(loaded, testing::ElementsAre("Ready"));
}

}  // namespace
}  // namespace lumbra
