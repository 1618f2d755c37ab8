#include "support/system/system_test.h"

namespace {

using LabScenesTest = support::SystemTest;

TEST_F(LabScenesTest, EachOpensWithoutAnErrorAndLeavesTheInstalledGameAlone) {
    int opened = 0;
    for (const auto& [path, text] : builtin.Contents()) {
        if (!path.starts_with("scenes/") || text.find("template: lab/") == std::string::npos) continue;
        const std::string name = path.substr(7, path.rfind('.') - 7);
        const support::Outcome outcome = support::Program(PlayerCommand({"--scene", name, "--until", name})).Wait();
        EXPECT_EQ(outcome.exitCode, 0) << name;
        EXPECT_EQ(outcome.errors, "") << name;
        ++opened;
    }
    EXPECT_GT(opened, 0);
    for (const auto& [path, bytes] : data.Contents()) EXPECT_FALSE(path.starts_with("bundles/")) << path;
}

}  // namespace
