/*
 * Opens scenes through the launcher's scene manager, one test with scenes written as built-in
 * assets and one with a scene from an installed bundle. Both tests pass the same counting
 * callback, so the running total shows which openings report back. The scene objects and a cached
 * text asset then show what a scene change keeps and what it drops.
 */
#include "launcher/scenes/scene_manager.h"

#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "engine/scene/scenes.h"
#include "launcher/register_types.h"
#include "support/assets/packed_assets_test.h"

namespace lumbra {
namespace {

class SceneManagerTest : public support::PackedAssetsTest {
protected:
    SceneManagerTest() { RegisterLauncherTypes(); }

    int calls = 0;
    const Callback<void()> count = [this] { ++calls; };
};

TEST_F(SceneManagerTest, ABuiltInSceneCallsNobodyAndUnusedAssetsGo) {
    builtin.Write("scenes/Download.yaml",
                  "[{name: Kept, DontDestroy: {}}, {name: Lost, DontDestroyObjectInstance: {}}]");
    builtin.Write("scenes/Next.yaml", "[]");
    builtin.Write("resources/note.txt", "old");
    const auto note = [] { return engine::Resources::Load<engine::TextAsset>("note")->Text(); };
    ASSERT_EQ(note(), "old");
    // This changes the file but not the asset already loaded, so "old" below means the cached copy
    // still answers, and "new" means it was released and read again.
    builtin.Write("resources/note.txt", "new");

    SceneManager::Open("Download", count, false);
    Step(2);
    EXPECT_EQ(note(), "old");
    Advance(0.2);
    EXPECT_EQ(note(), "new");
    EXPECT_EQ(calls, 0);

    Await(SceneManager::OpenAsyncFromBundleCoroutine("Missing", count));
    Await(SceneManager::OpenAsyncFromBundleCoroutine("Next", count));
    // The total moves by one over both awaited openings, so one of them stays silent.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(engine::Scenes::FindObject("Kept"));
    EXPECT_FALSE(engine::Scenes::FindObject("Lost"));
}

TEST_F(SceneManagerTest, ABundleSceneCallsBackAlsoWhenItFails) {
    packer.Add("1203").AddScene("1203.scene", "[{name: Map}]");
    Install();

    SceneManager::OpenReady(count);
    RunUntil([&] { return calls == 1; });
    EXPECT_TRUE(ConsoleHas("场景加载失败: Ready"));

    SceneManager::OpenAsyncFromBundle(1203, count);
    // The failed opening has already counted once, so this waits for two.
    RunUntil([&] { return calls == 2; });
    EXPECT_TRUE(engine::Scenes::FindObject("Map"));
    EXPECT_EQ(SceneManager::lastMap, "1203");
    SceneManager::UnloadLastMap();
    EXPECT_EQ(SceneManager::lastMap, std::nullopt);
}

}  // namespace
}  // namespace lumbra
