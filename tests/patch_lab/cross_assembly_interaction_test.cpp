/*
 * Checks how components that know each other only through shared channels exchange messages: an
 * event bus by message type, a service locator by interface, a message bridge by name and an asset
 * that announces its changes. The tests add the example components to one scene object, step
 * frames so they can start, and read the effects mostly from the console. Destroying a component
 * must end what it hears and what the locator hands out.
 */
#include "patch_lab/examples/cross_assembly_interaction.h"

#include <gmock/gmock.h>

#include "engine/assets/resources.h"
#include "engine/scene/scenes.h"
#include "patch_lab/register_types.h"
#include "support/framework/framework_test.h"

namespace lumbra::PatchDownloader::CrossAssemblyInteraction {
namespace {

using testing::ElementsAre;

class CrossAssemblyTest : public support::FrameworkTest {
protected:
    // The asset written below names its type as text, so the types have to be registered before it
    // is loaded.
    CrossAssemblyTest() { RegisterPatchLabTypes(); }

    Handle<engine::SceneObject> host = engine::SceneObject::Create();
};

TEST_F(CrossAssemblyTest, TheConsumerHearsOfTheServiceAndTheAssetUntilItIsDestroyed) {
    builtin.Write("resources/DownloadStatus.asset.yaml", "{type: DownloadStatusSO, progress: 12.5}");
    std::vector<std::string> started;
    EventBus::Subscribe<DownloadStartedMessage>([&](const auto& message) { started.push_back(message.Url); });
    host->AddComponent<DownloaderAssemblyExample>();
    const auto consumer = host->AddComponent<MainAssemblyExample>();
    Step(2);
    EXPECT_THAT(started, ElementsAre(testing::EndsWith("/file.zip")));
    EXPECT_TRUE(ConsoleHas("Progress: 50%, Speed: 0"));

    engine::Resources::Load<DownloadStatusSO>("DownloadStatus")->NotifyChange();
    EventBus::Publish(DownloadCompletedMessage{.Error = "no line"});
    EXPECT_TRUE(ConsoleHas("Download progress: 12.5%"));
    EXPECT_THAT(ConsoleText(engine::LogType::Error), testing::HasSubstr("Download failed: no line"));

    engine::DestroyImmediate(consumer);
    // The consumer is gone but the bus is not, so a subscription left behind would still log here.
    EventBus::Publish(DownloadCompletedMessage{.Success = true});
    EXPECT_FALSE(ConsoleHas("Download completed"));
}

// The second service replaces the first. Once it is destroyed its registration stays, so Has is
// true while Get yields null, and the first service does not come back.
TEST_F(CrossAssemblyTest, TheLocatorKeepsTheLatestServiceWithoutDangling) {
    host->AddComponent<MainAssemblyExample>();
    Step();
    EXPECT_TRUE(ConsoleHas("CrossAssemblyInteraction.IDownloadService not registered!"));

    host->AddComponent<DownloaderAssemblyExample>();
    const auto latest = host->AddComponent<DownloaderAssemblyExample>();
    EXPECT_EQ(ServiceLocator::Get<IDownloadService>(), latest.Get());
    engine::DestroyImmediate(latest);
    Step();
    EXPECT_TRUE(ServiceLocator::Has<IDownloadService>());
    EXPECT_EQ(ServiceLocator::Get<IDownloadService>(), nullptr);
}

// Subscribing the same callback three times counts three times, and one Unsubscribe removes a
// single entry, which leaves two calls for one message.
TEST_F(CrossAssemblyTest, MessagesReachOnlyTheHandlersOfTheirTypeOrName) {
    int calls = 0;
    const Callback<void(const DownloadProgressMessage&)> count = [&calls](const auto&) { ++calls; };
    for (int i = 0; i < 3; ++i) EventBus::Subscribe(count);
    EventBus::Unsubscribe(count);
    EventBus::Publish(DownloadStartedMessage{});
    EventBus::Publish(DownloadProgressMessage{});
    EXPECT_EQ(calls, 2);

    std::vector<std::string> heard;
    MessageBridge::Instance()->RegisterHandler("ping", [&](const Value& value) { heard.push_back(value.ToString()); });
    builtin.Write("scenes/Other.yaml", "[]");
    // Changes the scene between registering and sending, so the bridge and its handlers must
    // survive a load.
    Await(engine::Scenes::LoadAsync("Other"));
    MessageBridge::Instance()->SendCustomMessage("pong", 1);
    MessageBridge::Instance()->SendCustomMessage("ping", 2);
    EXPECT_THAT(heard, ElementsAre("2"));
}

}  // namespace
}  // namespace lumbra::PatchDownloader::CrossAssemblyInteraction
