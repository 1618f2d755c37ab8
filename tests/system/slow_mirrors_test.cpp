/*
 * Plays the launcher with two mirrors, the first of which dribbles its patch files, and checks
 * that the download moves on to the second in bounded time and says why. Each parameter is a
 * function that alters a reply. The constructor hooks it into the first server, so the test only
 * has to play and read the errors.
 */
#include <chrono>

#include "base/json.h"
#include "base/text/strings.h"
#include "support/system/system_test.h"

namespace {

using namespace std::chrono_literals;
using support::Outcome;
using support::Reply;
using support::SeenRequest;
using support::TestServer;
using testing::HasSubstr;
using testing::Not;

struct Drip {
    const char* name;
    void (*spoil)(Reply& reply);
};

// GoogleTest finds this by argument-dependent lookup and names the case in a failure, instead of
// dumping the struct's bytes.
void PrintTo(const Drip& drip, std::ostream* out) { *out << drip.name; }

/// A first mirror that sends the patch files a byte every 100 ms, a sound one after it, and a floor of 64 bytes in each
/// second, so that a drip costs a second.
class SlowMirrors : public support::SystemTest, public testing::WithParamInterface<Drip> {
protected:
    SlowMirrors() {
        builtin.Write("settings.yaml",
                      builtin.Read("settings.yaml") + "\ndownloads.floorBytes: 64\ndownloads.floorSeconds: 1\n");
        dripping.ServeFolder(site.Path());
        dripping.Tamper([spoil = GetParam().spoil](const SeenRequest& request, Reply& reply) {
            // Manifests and failed replies go out untouched, so the slowness meets the patch files
            // alone.
            if (reply.status == 200 && !request.path.ends_with("_Manifest.yaml")) spoil(reply);
        });
        SetRemoteSetting("cdn", std::vector{dripping.Url("/cdn"), server.Url("/cdn")});
    }

    TestServer dripping;
};

TEST_P(SlowMirrors, GiveWayToTheNextOneOnceTheyFallBelowTheFloor) {
    const auto began = std::chrono::steady_clock::now();
    const Outcome outcome = Play("confirm");
    EXPECT_TRUE(ReachedGame(outcome, 2));
    EXPECT_LT(std::chrono::steady_clock::now() - began, 30s);
    EXPECT_THAT(outcome.errors, HasSubstr("❌ too slow: "));
    EXPECT_THAT(outcome.errors, HasSubstr(" bytes in 1 s: " + dripping.Url("/cdn/Linux/Patches/2/")));
    // The reply may have had its 200 before it was cut off, but that must not be given as the
    // reason.
    EXPECT_THAT(outcome.errors, Not(HasSubstr("❌ HTTP 200")));
    EXPECT_GT(dripping.RequestCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(SystemTest, SlowMirrors,
                         testing::Values(Drip{"Body",
                                              [](Reply& reply) {
                                                  reply.dripEvery = 1;
                                                  // One byte, then 100 ms: about ten bytes a second,
                                                  // well under the floor of 64.
                                                  reply.dripPause = 100ms;
                                              }},
                                         Drip{"Head",
                                              [](Reply& reply) {
                                                  reply.dripHead = true;
                                                  reply.dripPause = 100ms;
                                              }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
