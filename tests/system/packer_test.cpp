#include "launcher/modules/module_file.h"
#include "support/system/system_test.h"

namespace {

TEST(Packer, KeepsTheKeyOfAnEarlierPackingOnlyWhileItsSignaturesHold) {
    const support::TempFolder out;
    const auto pack = [&] {
        const support::Outcome outcome = support::Program({PACKER, out.Path(), "--port", "65001"}).Wait();
        EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
        EXPECT_THAT(outcome.output, testing::AllOf(testing::HasSubstr("made: " + out / "builtin"),
                                                   testing::HasSubstr(", to serve at http://127.0.0.1:65001/")));
        return out.Read("builtin/settings.yaml");
    };
    const std::string signature =
        "site/cdn/Linux/Patches/1/" + lumbra::ModuleFile::StoredName("ZORVRuntime.dll") + ".sig";

    const std::string settings = pack();
    const std::string first = out.Read(signature);
    EXPECT_EQ(pack(), settings);
    EXPECT_EQ(out.Read(signature), first);

    out.Write(signature, std::string(first.size(), 'x'));
    EXPECT_NE(pack(), settings);
}

}  // namespace
