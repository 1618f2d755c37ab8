#include "engine/platform/preferences.h"

#include <csignal>

#include <sys/stat.h>

#include "base/text/strings.h"
#include "support/base/file_faults.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

using PreferencesTest = support::EngineTest;

TEST_F(PreferencesTest, SurviveAKill) {
    const auto setAndDie = [] {
        Preferences::SetInt("count", -7);
        Preferences::SetText("name", "玩家\n\"one\"");
        Preferences::SetText("gone", "soon");
        Preferences::Delete("gone");
        ProtectedStorage::Set("token", "secret");
        std::raise(SIGKILL);
    };
    EXPECT_EXIT(setAndDie(), testing::KilledBySignal(SIGKILL), "");

    EXPECT_EQ(Preferences::GetInt("count"), -7);
    EXPECT_EQ(Preferences::GetText("name"), "玩家\n\"one\"");
    EXPECT_EQ(Preferences::GetInt("name", 5), 5);
    EXPECT_EQ(Preferences::GetText("count", "none"), "none");
    EXPECT_FALSE(Preferences::Has("gone"));
    EXPECT_FALSE(Preferences::Has("token"));
    EXPECT_EQ(ProtectedStorage::Get("token"), "secret");
}

TEST_F(PreferencesTest, ADamagedFileIsSetAside) {
    for (const auto* damaged : {"", "{\"a\": 1", "[1]", "\xFF\xFE"}) {
        Restart();
        data.Write("preferences.json", damaged);
        EXPECT_FALSE(Preferences::Has("a"));
        EXPECT_EQ(data.Read("preferences.json.damaged"), damaged);
        Preferences::SetInt("a", 2);
        Restart();
        EXPECT_EQ(Preferences::GetInt("a"), 2);
    }
}

TEST_F(PreferencesTest, AFailedWriteKeepsTheOldFileAndIsMadeUpFor) {
    Preferences::SetInt("a", 1);
    const auto before = data.Contents();
    support::FileFaults faults;
    faults.FailAll();
    Preferences::SetInt("a", 2);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(ConsoleHas("Cannot save"));
    EXPECT_EQ(Preferences::GetInt("a"), 2);
    EXPECT_EQ(data.Read("preferences.json"), before.at("preferences.json"));

    faults.Heal();
    Restart();
    EXPECT_EQ(Preferences::GetInt("a"), 2);
}

TEST_F(PreferencesTest, CredentialsAreUnreadableOnDiskAndOutliveDamage) {
    ASSERT_TRUE(ProtectedStorage::Set("token", "secret"));
    const auto files = data.Contents();
    ASSERT_EQ(files.size(), 2);
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        struct stat facts;
        ASSERT_EQ(stat((data / name).c_str(), &facts), 0);
        EXPECT_EQ(facts.st_mode & 0777, 0600);
        EXPECT_FALSE(base::Contains(bytes, "secret") || base::Contains(bytes, "token"));

        Restart();
        data.Write(name, bytes.substr(1));
        EXPECT_EQ(ProtectedStorage::Get("token"), std::nullopt);
        ASSERT_TRUE(ProtectedStorage::Set("token", "fresh"));
        Restart();
        EXPECT_EQ(ProtectedStorage::Get("token"), "fresh");
    }
    ProtectedStorage::Delete("token");
    Restart();
    EXPECT_EQ(ProtectedStorage::Get("token"), std::nullopt);
}

}  // namespace
}  // namespace engine
