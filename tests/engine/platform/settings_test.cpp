#include "engine/platform/settings.h"

#include <gmock/gmock.h>

#include "engine/application.h"
#include "engine/platform/device.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

class SettingsTest : public support::EngineTest {
protected:
    Setting<std::string> host{"test.hosts.main", "default"};
    Setting<std::vector<std::string>> mirrors{"test.hosts.mirrors", {}};
    Setting<int> tries{"test.tries", 3};
    Setting<float> pause{"test.pause", 1};
    Setting<bool> verbose{"test.verbose", false};
};

TEST_F(SettingsTest, AreReadFromTheBuiltinFolderAtStartUp) {
    builtin.Write("settings.yaml", R"(
application: {version: 1.10}
device.platform: Android
test:
  hosts.main: "007"
  hosts: {mirrors: [a, b]}
  pause: 0.5
  verbose: true
)");
    Restart();
    EXPECT_EQ(Application::Version(), "1.10");
    EXPECT_EQ(Device::Platform(), PlatformKind::Android);
    EXPECT_EQ(host.Get(), "007");
    EXPECT_THAT(mirrors.Get(), testing::ElementsAre("a", "b"));
    EXPECT_EQ(pause.Get(), 0.5f);
    EXPECT_TRUE(verbose.Get());
    EXPECT_EQ(tries.Get(), 3);
}

TEST_F(SettingsTest, ABadDocumentNamesItsFaultAndSetsNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"test: {trys: 1}", "file: 'test.trys' is not a setting"},
        {"tset: {tries: 1}", "file: 'tset' is not a setting"},
        {"test.tries: 12a", "file: 'test.tries' must be a whole number in range"},
        {"test.tries: [1]", "file: 'test.tries' must be a single value"},
        {"test.tries:", "file: 'test.tries' must be a value or a list of values"},
        {"test.verbose: 2", "file: 'test.verbose' must be true or false"},
        {"test.hosts.mirrors: a", "file: 'test.hosts.mirrors' must be a list"},
        {"device.platform: Toaster", "file: 'device.platform' must be one of Linux, Windows"},
        {"test: {hosts.main: again}", "file: 'test.hosts.main' is set twice"},
        {"test: [", "file: line "},
    };
    for (const auto& [line, message] : cases) {
        EXPECT_THAT([&] { Settings::Apply(std::string("test.hosts.main: changed\n") + line, "file"); },
                    testing::ThrowsMessage<SettingsError>(testing::StartsWith(message)));
    }
    EXPECT_THROW(Settings::Apply("just text", "file"), SettingsError);
    EXPECT_EQ(host.Get(), "default");
}

}  // namespace
}  // namespace engine
