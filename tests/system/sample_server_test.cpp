#include <chrono>
#include <csignal>

#include <gmock/gmock.h>

#include "base/files/files.h"
#include "base/text/format.h"
#include "base/text/strings.h"
#include "support/base/temp_folder.h"
#include "support/engine/test_server.h"
#include "support/system/program.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using support::Outcome;
using support::Program;

/// The sample packed for a port of its own, and `serve-sample`.
class SampleServer : public testing::Test {
protected:
    SampleServer() {
        const Outcome packing = Program({PACKER, out.Path(), "--port", port}).Wait();
        EXPECT_EQ(packing.exitCode, 0) << packing.errors;
    }

    [[nodiscard]] std::string Url(const std::string& path) const {
        return base::Concat("http://127.0.0.1:", port, path);
    }

    const support::TempFolder out;
    /// Held, without listening, until the test ends: the server binds it beside this, and nobody else can take it.
    const support::RefusingPort reserved;
    const std::string port = std::to_string(reserved.Port());
};

TEST_F(SampleServer, GivesTheSlowLineBackAtOnceWhenAClientGoesAwayMidBody) {
    Program server({SERVE_SAMPLE, out.Path(), "--port", port, "--rate", "32"});
    ASSERT_TRUE(server.WaitForOutput("serving: "));
    // The largest file, which takes the line half a minute at that rate.
    const std::string folder = out / "site/cdn/Linux/Patches/2";
    std::string largest;
    for (const std::string& path : base::ListFiles(folder)) {
        if (base::FileSize(path) > base::FileSize(largest).value_or(0)) largest = path;
    }
    const std::string received = out / "received";
    Program client({"/usr/bin/curl", "-s", "-o", received, Url(largest.substr(out.Path().size() + 5))});
    const auto start = Clock::now();
    ASSERT_TRUE(client.WaitUntil([&] { return base::FileSize(received) > 0 || Clock::now() - start > 5s; }));
    client.Signal(SIGKILL);
    client.Wait();
    EXPECT_LT(base::FileSize(received).value_or(0), *base::FileSize(largest)) << "The body came at once";

    const auto asked = Clock::now();
    const Outcome next =
        Program({"/usr/bin/curl", "-s", "-o", "/dev/null", "-w", "%{http_code}", Url("/versions.json")}).Wait();
    EXPECT_EQ(next.output, "200");
    EXPECT_LT(Clock::now() - asked, 5s);

    // A file of no known kind comes whole, and is still said to be of some kind.
    const std::string index = out / "index";
    const Outcome fetched = Program({"/usr/bin/curl", "-s", "-o", index, "-w", "%{http_code} %{content_type}",
                                     Url("/cdn/Linux/Patches/2/bundles")})
                                .Wait();
    EXPECT_THAT(fetched.output, testing::MatchesRegex("200 [a-z]+/.+"));
    EXPECT_EQ(base::ReadFile(index), base::ReadFile(folder + "/bundles"));
}

TEST_F(SampleServer, RefusesAPortThatThePackingDoesNotName) {
    const std::string other = std::to_string(std::stoi(port) == 65535 ? 1024 : std::stoi(port) + 1);
    Program server({SERVE_SAMPLE, out.Path(), "--port", other});
    ASSERT_FALSE(server.WaitForOutput("serving: "));
    const Outcome outcome = server.Wait();
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_THAT(base::SplitLines(outcome.errors),
                testing::ElementsAre(testing::HasSubstr("pack again with --port " + other)));
}

}  // namespace
