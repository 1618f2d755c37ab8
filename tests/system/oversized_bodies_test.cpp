#include <httplib.h>

#include "base/text/format.h"
#include "base/text/strings.h"
#include "support/system/system_test.h"

namespace {

using support::Outcome;
using support::Reply;
using support::SeenRequest;
using testing::HasSubstr;
using testing::Not;

/// Small on the wire, and 256 MiB of zeros once inflated.
const Reply& InflatingReply() {
    static const Reply reply = [] {
        const std::string zeros(1 << 20, '\0');
        httplib::detail::gzip_compressor compressor;
        Reply packed{.headers = {{"Content-Type", "application/json"}, {"Content-Encoding", "gzip"}}};
        for (int i = 0; i < 256; ++i) {
            compressor.compress(zeros.data(), zeros.size(), i == 255, [&](const char* data, size_t size) {
                packed.body.append(data, size);
                return true;
            });
        }
        return packed;
    }();
    return reply;
}

/// Each network line at a path of its own on the test's server, and lines whose remote settings inflate.
class InflatingSettings : public support::SystemTest {
protected:
    InflatingSettings() {
        const std::string port = std::to_string(server.Port());
        builtin.Write("settings.yaml", base::Replace(builtin.Read("settings.yaml"), "127.0.0.{0}:" + port + "/",
                                                     "127.0.0.1:" + port + "/line{0}/"));
        server.Route("/line*", [this](const SeenRequest&) { return Reply{.body = site.Read("versions.json")}; });
    }

    void Spoil(int line) { server.Answer(base::Format("/line{0}/versions.json", line), InflatingReply()); }

    /// The sanitizers hold much memory of their own.
    static void ExpectLittleMemory(const Outcome& outcome) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
        return;
#endif
#endif
        EXPECT_LT(outcome.peakMemoryKiB, 256 * 1024);
    }
};

TEST_F(InflatingSettings, CostOnlyTheirLine) {
    Spoil(1);
    const Outcome outcome = Play("confirm");
    EXPECT_TRUE(ReachedGame(outcome, 2));
    EXPECT_THAT(outcome.errors, HasSubstr("[HTTP-Line1] Final error: The remote settings document is larger than its "
                                          "ceiling of 4194304 bytes (ceilings.remoteSettings)"));
    EXPECT_EQ(server.RequestCount("/line2/versions.json"), 1);
    ExpectLittleMemory(outcome);
}

TEST_F(InflatingSettings, OnEveryLineEndInTheUsualFailure) {
    for (int line = 1; line <= 3; ++line) Spoil(line);
    const Outcome outcome = Play();
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_THAT(outcome.output, Not(HasSubstr("scene: Download")));
    EXPECT_THAT(outcome.errors, HasSubstr("[Splash] Sequence failed"));
    EXPECT_EQ(server.RequestCount("/line3/versions.json"), 1);
    ExpectLittleMemory(outcome);
}

}  // namespace
