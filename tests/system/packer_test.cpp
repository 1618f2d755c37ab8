#include <filesystem>
#include <functional>
#include <tuple>
#include <vector>

#include "base/files/files.h"
#include "base/json.h"
#include "base/text/format.h"
#include "base/text/strings.h"
#include "launcher/modules/module_file.h"
#include "support/system/system_test.h"

namespace {

using testing::HasSubstr;
using testing::Not;

support::Outcome Pack(const support::TempFolder& out, std::vector<std::string> options) {
    options.insert(options.begin(), {PACKER, out.Path()});
    return support::Program(options).Wait();
}

/// Signs every version with the key that it keeps beside the packing, so that a packing again changes no signature.
TEST(Packer, SignsEachVersionWithTheKeyThatItKeeps) {
    const support::TempFolder out;
    const auto pack = [&](const char* key) {
        const support::Outcome outcome = support::Program({PACKER, out.Path(), "--port", "65001"}).Wait();
        EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
        EXPECT_THAT(outcome.output,
                    testing::AllOf(HasSubstr(key + (": " + out / "signing-key")), HasSubstr(": " + out / "builtin"),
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
        {{SERVE_SAMPLE, out.Path(), "--prot", "8643"}, 2, "serve-sample: --prot: there is no such option"},
        {{PACKER, out.Path(), "--prot", "8643"}, 2, "pack-sample: --prot: there is no such option"},
        {{PACKER, out.Path(), "extra", "--port", "65001"}, 2, "pack-sample: extra: there is no such argument"},
        {{PACKER, out.Path()}, 2, "--port or --site is required"},
        {{PACKER, out.Path(), "--port", "65001", "--resv", "9"}, 2, "holds versions 1 to 2"},
    };
    for (const auto& [command, exitCode, text] : cases) {
        SCOPED_TRACE(base::Join(command, " "));
        const support::Outcome outcome = support::Program(command).Wait();
        EXPECT_EQ(outcome.exitCode, exitCode);
        EXPECT_THAT(outcome.output + outcome.errors, HasSubstr(text));
        if (text != "--port or --site is required") EXPECT_THAT(outcome.errors, testing::Not(HasSubstr("is required")));
    }
}

/// Every host of both folders comes from --site and --mirror, and nothing that is no web address is packed.
TEST(Packer, PacksTheHostsItIsGivenAndRefusesWhatIsNoWebAddress) {
    const support::TempFolder out;
    const support::Outcome packed = Pack(out, {"--site", "https://line{0}.example.com/game/", "--mirror",
                                               "https://cdn.example.net/g", "--mirror", "http://10.1.2.3:8080/m/"});
    ASSERT_EQ(packed.exitCode, 0) << packed.errors;
    EXPECT_THAT(packed.output,
                testing::AllOf(HasSubstr("to serve at https://line1.example.com/game/ on any web server\n"),
                               HasSubstr("hosts: the site at https://line{0}.example.com/game on lines 1 to 3; mirrors "
                                         "https://line1.example.com/game/cdn, https://cdn.example.net/g, "
                                         "http://10.1.2.3:8080/m\n")));
    const std::string settings = out.Read("builtin/settings.yaml");
    EXPECT_THAT(settings, testing::AllOf(HasSubstr("production: \"https://line{0}.example.com/game/versions.json\""),
                                         HasSubstr("account: \"https://line1.example.com/game/account/\""),
                                         HasSubstr("storePage: \"https://line1.example.com/game/store.html\""),
                                         HasSubstr("googlePlay: \"https://line1.example.com/game/store.html\"")));
    const std::vector<std::string> mirrors{"https://line1.example.com/game/cdn", "https://cdn.example.net/g",
                                           "http://10.1.2.3:8080/m"};
    const base::Json remote = base::ParseJson(out.Read("site/versions.json")).at("and1.0.1000");
    EXPECT_EQ(remote.at("cdn"), base::Json(mirrors));
    EXPECT_EQ(remote.at("sdkUrl"), "https://line1.example.com/game/account/");
    EXPECT_THAT(out.Read("builtin/resources/RuntimeConfiguration.asset.yaml"),
                HasSubstr(R"(urls: ["https://line1.example.com/game/cdn", "https://cdn.example.net/g", )"));
    for (const char* file : {"builtin/settings.yaml", "site/versions.json"}) {
        EXPECT_THAT(out.Read(file), Not(testing::AnyOf(HasSubstr("127.0.0"), HasSubstr("${")))) << file;
    }

    const support::TempFolder untouched;
    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"--site", "ftp://example.com/"}, "--site ftp://example.com/: not an http or https URL"},
        {{"--site", "example.com"}, "--site example.com: not an http or https URL"},
        {{"--site", "http:///game"}, "--site http:///game: not a host"},
        {{"--site", "http://example.com/?page=1"}, "no query"},
        {{"--site", "http://exa mple.com/"}, "not a host"},
        {{"--site", "http://example.com/\"/x"}, "not a host"},
        {{"--site", "http://example..com/"}, "not a host name"},
        {{"--site", "http://example.com:70000/"}, "no port"},
        {{"--site", "http://line{1}.example.com/"}, "only \"{0}\""},
        {{"--port", "65001", "--mirror", "cdn.example.net"}, "--mirror cdn.example.net: not an http or https URL"},
        {{"--site", "http://example.com/", "--mirror", "http://m{0}.example.net/"}, "a mirror has no network line"},
        {{"--port", "65001", "--site", "http://example.com/"}, "give one of them"},
    };
    for (const auto& [options, text] : refused) {
        SCOPED_TRACE(base::Join(options, " "));
        const support::Outcome outcome = Pack(untouched, options);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_THAT(outcome.errors, HasSubstr(text));
        EXPECT_TRUE(base::ListFiles(untouched.Path()).empty()) << "nothing is packed";
    }
}

/// A packing over an earlier one says what it replaces, and replaces nothing changed by hand unless it is told to.
TEST(Packer, TellsWhatItReplacesAndKeepsWhatWasChangedByHand) {
    const support::TempFolder out;
    ASSERT_EQ(Pack(out, {"--port", "65001"}).exitCode, 0);
    const support::Outcome again = Pack(out, {"--port", "65002", "--resv", "1"});
    ASSERT_EQ(again.exitCode, 0) << again.errors;
    EXPECT_THAT(
        again.output,
        testing::AllOf(HasSubstr("replaced: " + out / "builtin" + " (0 files added, 2 changed, 0 removed, "),
                       HasSubstr("replaced: " + out / "site" + " (0 files added, 1 changed, 0 removed, "),
                       HasSubstr("hosts: the site at http://127.0.0.{0}:65002 on lines 1 to 3 (before: "
                                 "http://127.0.0.{0}:65001 on lines 1 to 3); mirrors "
                                 "http://127.0.0.1:65002/cdn (before: http://127.0.0.1:65001/cdn)\n"),
                       HasSubstr("versions: 1 to 2, offering 1, from "), HasSubstr(" (before: 1 to 2, offering 2)\n")));

    // Each kind of change by hand: an edit, a file added, and a record that no longer tells.
    const std::string settings = out.Read("builtin/settings.yaml");
    const std::string record = out.Read("packing.json");
    const std::tuple<const char*, std::function<void()>, std::string, std::string> cases[] = {
        {"an edit", [&] { out.Write("builtin/settings.yaml", settings + "# mine\n"); },
         "changed or added since the last packing: " + out / "builtin/settings.yaml" +
             ". Packing again would replace it",
         "replaced by --force: " + out / "builtin/settings.yaml" + "\n"},
        {"a page added", [&] { out.Write("site/news.html", "<p>news</p>"); },
         "changed or added since the last packing: " + out / "site/news.html",
         "replaced by --force: " + out / "site/news.html" + "\n"},
        {"no record", [&] { std::filesystem::remove(out / "packing.json"); },
         "no packing.json of the packing that made them", "unrecorded"},
        {"a damaged record", [&] { out.Write("packing.json", record.substr(0, 40)); },
         out / "packing.json" + " is not the record of a packing", "replaced: "},
    };
    for (const auto& [name, change, refusal, forced] : cases) {
        SCOPED_TRACE(name);
        change();
        const auto before = std::filesystem::last_write_time(out / "builtin/settings.yaml");
        const support::Outcome refused = Pack(out, {"--port", "65002"});
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_THAT(refused.errors, HasSubstr(refusal));
        EXPECT_EQ(std::filesystem::last_write_time(out / "builtin/settings.yaml"), before) << "nothing is replaced";

        const support::Outcome replaced = Pack(out, {"--port", "65002", "--force"});
        EXPECT_EQ(replaced.exitCode, 0) << replaced.errors;
        EXPECT_THAT(replaced.output, HasSubstr(forced));
        EXPECT_EQ(out.Read("builtin/settings.yaml"), settings);
        EXPECT_FALSE(base::FileExists(out / "site/news.html"));
        EXPECT_EQ(Pack(out, {"--port", "65002"}).exitCode, 0) << "the forced packing is recorded";
    }
}

class PackedGame : public support::SystemTest {};

/// A host by name, not an address of loopback: the player finds its settings, its mirror and its game there.
TEST_F(PackedGame, PlaysFromTheHostThatItIsPackedFor) {
    const support::TempFolder out;
    const std::string site = base::Concat("http://localhost:", server.Port());
    ASSERT_EQ(Pack(out, {"--site", site + "/"}).exitCode, 0);
    ASSERT_THAT(out.Read("site/versions.json"), HasSubstr("\"cdn\": [\"" + site + "/cdn\"]"));
    UsePacking(out.Path());
    EXPECT_TRUE(ReachedGame(Play("confirm"), 2));
}

/// The road of a new version, from the packer to the real player and back: each update fetches what differs alone.
TEST_F(PackedGame, UpdatesToANewVersionAndBackAsItIsPacked) {
    const support::TempFolder out;
    const support::TempFolder patch;
    std::filesystem::copy(SAMPLE_PATCH, patch.Path(), std::filesystem::copy_options::recursive);
    const std::string port = std::to_string(server.Port());
    const auto differing = [](const Files& target, Files installed) {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : target) {
            if (installed[name] != bytes) names.push_back(name);
        }
        return names;
    };

    ASSERT_EQ(Pack(out, {"--port", port, "--patch", patch.Path()}).exitCode, 0);
    UsePacking(out.Path());
    ASSERT_TRUE(ReachedGame(Play("confirm"), 2));
    const Files second = Published(2);

    patch.Write("3/Assets/AssetPack/Base/Season/patch.txt", "3\n");
    const support::Outcome third = Pack(out, {"--port", port, "--patch", patch.Path()});
    ASSERT_EQ(third.exitCode, 0) << third.errors;
    EXPECT_THAT(third.output,
                testing::AllOf(
                    HasSubstr("versions: 1 to 3, offering 3, from " + patch.Path() + " (before: 1 to 2, offering 2)\n"),
                    HasSubstr("hosts: the site at http://127.0.0.{0}:" + port + " on lines 1 to 3, as before;")));
    UsePacking(out.Path());
    EXPECT_EQ(Published(2), second) << "the earlier versions are packed as they were";
    ASSERT_TRUE(ReachedGame(Play("confirm"), 3));
    EXPECT_EQ(Fetched(), differing(Published(3), second));
    EXPECT_LT(Fetched().size(), second.size());

    ASSERT_EQ(Pack(out, {"--port", port, "--patch", patch.Path(), "--resv", "2"}).exitCode, 0);
    UsePacking(out.Path());
    ASSERT_TRUE(ReachedGame(Play("confirm"), 2));
    EXPECT_EQ(Fetched(), differing(second, Published(3)));
}

}  // namespace
