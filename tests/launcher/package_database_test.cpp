#include <gmock/gmock.h>

#include "engine/scene/scenes.h"
#include "framework/events/event_center.h"
#include "launcher/tables/download_event_definition.h"
#include "support/launcher/launcher_test.h"

namespace lumbra {
namespace {

using testing::ElementsAre;

class PackageDatabaseTest : public support::LauncherTest {
protected:
    PackageDatabaseTest() {
        runtimeConfiguration->dbFile = "packages.db";
        EventCenter::Observe(DownloadEventDefinition::OnDownloadDB, Callback<void()>([this] { ++arrivals; }));
    }

    void BootstrapWithMirror(const std::string& mirror) {
        Bootstrap(R"({"resv": 7, "cdn": [")" + mirror + "\"]}");
        server.ClearRecords();
    }

    void RunUntilWritten() {
        RunUntil([] { return !Game::instance->downloader; });
    }

    int arrivals = 0;
};

TEST_F(PackageDatabaseTest, ArrivesOnceAndIsAnnouncedASecondLater) {
    const std::string mirror = Format("127.0.0.1:{0}/cdn", server.Port());
    BootstrapWithMirror(mirror);
    server.Serve("/cdn/7/packages.db", "database");
    Game::DownloadDB();
    Game::DownloadDB();
    RunUntilWritten();

    EXPECT_EQ(data.Read("packages.db"), "database");
    Advance(0.9);
    EXPECT_EQ(arrivals, 0);
    Advance(0.2);
    Settle();
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(server.RequestCount(), 1);
    EXPECT_THAT(Game::Mirrors(), ElementsAre(mirror)) << "the settings are not completed in place";
}

TEST_F(PackageDatabaseTest, AFailureOffersARetryAndNeverQueuesTwice) {
    BootstrapWithMirror(server.Url("/cdn"));
    for (const size_t failures : {1, 2}) {
        Game::DownloadDB();
        RunUntil([&] { return dialogs.size() == failures; });
    }
    EXPECT_EQ(dialogs[0].description, "UpdateFailed");

    server.Serve("/cdn/7/packages.db", "database");
    dialogs[1].confirm();
    RunUntilWritten();
    dialogs[0].confirm();
    Advance(1.1);
    Settle();
    EXPECT_EQ(server.RequestCount(), 3);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(PackageDatabaseTest, ARunThatASceneChangeEndedCanBeStartedAgain) {
    builtin.Write("scenes/Next.yaml", "[]");
    BootstrapWithMirror(server.Url("/other"));
    runtimeConfiguration->debugable = true;
    runtimeConfiguration->urls = {server.Url("/debug")};
    server.Answer("/debug/7/packages.db", {.body = "database", .stall = true});
    Game::DownloadDB();
    Await(engine::Scenes::LoadAsync("Next"));

    server.Release();
    Game::DownloadDB();
    RunUntilWritten();
    EXPECT_EQ(data.Read("packages.db"), "database");
}

TEST_F(PackageDatabaseTest, WithoutSettingsItFailsAndWithAnotherMethodItDoesNothing) {
    CreateGame();
    runtimeConfiguration->updateMethod = Game::RuntimeConfiguration::UpdateMethod::Oss;
    Game::DownloadDB();
    EXPECT_EQ(Game::instance->downloader, nullptr);

    runtimeConfiguration->updateMethod = Game::RuntimeConfiguration::UpdateMethod::Http;
    Game::DownloadDB();
    RunUntil([&] { return dialogs.size() == 1; });
}

}  // namespace
}  // namespace lumbra
