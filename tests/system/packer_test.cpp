#include <filesystem>
#include <tuple>
#include <vector>

#include "base/text/format.h"
#include "base/text/strings.h"
#include "launcher/modules/module_file.h"
#include "support/system/system_test.h"

namespace {

using testing::HasSubstr;

/// Signs every version with the key that it keeps beside the packing, so that a packing again changes no signature.
TEST(Packer, SignsEachVersionWithTheKeyThatItKeeps) {
    const support::TempFolder out;
    const auto pack = [&](const char* key) {
        const support::Outcome outcome = support::Program({PACKER, out.Path(), "--port", "65001"}).Wait();
        EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
        EXPECT_THAT(outcome.output,
                    testing::AllOf(HasSubstr(key + (": " + out / "signing-key")), HasSubstr("made: " + out / "builtin"),
                                   HasSubstr(", to serve at http://127.0.0.1:65001/")));
        return out.Read("builtin/settings.yaml");
    };
    const auto signature = [&](int version) {
        return out.Read(base::Concat("site/cdn/Linux/Patches/", version, "/",
                                     lumbra::ModuleFile::StoredName("ZORVRuntime.dll"), ".sig"));
    };

    const std::string settings = pack("made");
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(out / "signing-key").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    const std::string first = signature(1);
    EXPECT_NE(signature(2), first) << "a signature binds its version";
    EXPECT_EQ(pack("kept"), settings);
    EXPECT_EQ(signature(1), first);

    out.Write("signing-key", "not a key");
    const support::Outcome refused = support::Program({PACKER, out.Path(), "--port", "65001"}).Wait();
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_THAT(refused.errors, HasSubstr(out / "signing-key" + " holds no signing key"));
    EXPECT_EQ(signature(1), first) << "nothing is packed with it";

    fs::remove(out / "signing-key");
    EXPECT_NE(pack("made"), settings);
}

TEST(SampleTools, NameAnUnknownOptionBeforeAMissingOneAndTellTheirVersion) {
    const support::TempFolder out;
    const std::tuple<std::vector<std::string>, int, std::string> cases[] = {
        {{PACKER, "--version"}, 0, "pack-sample 1.0.0\n"},
        {{SERVE_SAMPLE, "--version"}, 0, "serve-sample 1.0.0\n"},
        {{SERVE_SAMPLE, out.Path(), "--prot", "8643"}, 2, "--prot"},
        {{PACKER, out.Path(), "--prot", "8643"}, 2, "--prot"},
        {{PACKER, out.Path()}, 2, "--port is required"},
        {{PACKER, out.Path(), "--port", "65001", "--resv", "9"}, 2, "holds versions 1 to 2"},
    };
    for (const auto& [command, exitCode, text] : cases) {
        SCOPED_TRACE(base::Join(command, " "));
        const support::Outcome outcome = support::Program(command).Wait();
        EXPECT_EQ(outcome.exitCode, exitCode);
        EXPECT_THAT(outcome.output + outcome.errors, HasSubstr(text));
        if (text != "--port is required") EXPECT_THAT(outcome.errors, testing::Not(HasSubstr("is required")));
    }
}

}  // namespace
