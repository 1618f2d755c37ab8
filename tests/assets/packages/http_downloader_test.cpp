/*
 * Downloads files from a local test server through lists of mirrors and checks retries, errors,
 * speed and lifetime. Use builds a downloader whose callbacks fill fetched and errors, and Queue
 * serves a file and queues it with its MD5. A file's address is the mirror, the version and the
 * name, as in /good/1/a. Mirrors are tried in order until one delivers a body that passes the
 * checks.
 */
#include "assets/packages/http_downloader.h"

#include <gmock/gmock.h>

#include "base/crypto/digest.h"
#include "base/text/strings.h"
#include "engine/scene/scenes.h"
#include "support/engine/test_server.h"
#include "support/framework/framework_test.h"

namespace lumbra {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;
using testing::StartsWith;

class HttpDownloaderTest : public support::FrameworkTest {
protected:
    // HttpConfig takes mirrors by reference and completes the addresses in place, which is why
    // they are kept in a fixture member.
    void Use(std::vector<std::string> uris) {
        mirrors = std::move(uris);
        downloader = std::make_shared<HttpDownloader>(HttpConfig{mirrors, folder / "pkgs"});
        downloader->onGetFile = [this] { fetched.push_back(downloader->lastDownloadedFile()); };
        downloader->onError = [this](const std::string& error) { errors.push_back(error); };
    }

    void Queue(const std::string& name, const std::string& bytes) {
        server.Serve("/good/1/" + name, bytes);
        downloader->AddToDownloadQueue(name, "1", base::Md5Hex(bytes));
    }

    // Errors are cleared before the start, so the wait ends with an error of this run.
    void RunUntilError() {
        errors.clear();
        downloader->Start();
        RunUntil([this] { return !errors.empty(); });
    }

    support::TestServer server;
    support::TempFolder folder;
    std::vector<std::string> mirrors;
    std::shared_ptr<HttpDownloader> downloader;
    std::vector<std::string> fetched;
    std::vector<std::string> errors;
};

TEST_F(HttpDownloaderTest, GetsPastARefusingAndACorruptMirrorAndStaysInItsFolder) {
    const support::RefusingPort refusing;
    server.Serve("/corrupt/*", "garbage");
    Use({refusing.Url(), server.Url("/corrupt"), server.Url("/good").substr(7)});
    EXPECT_EQ(mirrors[2], server.Url("/good"));
    Queue("a", "alpha");
    Queue("../x", "escape");
    Queue("empty", "");

    RunUntilError();
    // Just the name that leads out of the folder fails. It leaves the queue, so the files after it
    // are still fetched and remain ends at 0, while total still counts it.
    EXPECT_THAT(errors, ElementsAre(StartsWith("../x:")));
    EXPECT_THAT(folder.Contents(), ElementsAre(Pair("pkgs/a", "alpha"), Pair("pkgs/empty", "")));
    // A body with the wrong MD5 is asked for again from the same mirror, three requests in all.
    EXPECT_EQ(server.RequestCount("/corrupt/1/empty"), 3);
    EXPECT_EQ(downloader->GetRemoteUri(), mirrors[2]);
    EXPECT_EQ(downloader->total(), 3);
    EXPECT_EQ(downloader->remain(), 0);
}

TEST_F(HttpDownloaderTest, AFailureKeepsTheFileForARetryFromInsideTheCallback) {
    Use({server.Url("/good"), server.Url("/other")});
    // An empty MD5 means that the body is not checked. Neither mirror serves the file yet, so the
    // first run fails on both.
    downloader->AddToDownloadQueue("a", "1", "");
    downloader->onError = [this](const std::string& error) {
        errors.push_back(error);
        server.Serve("/good/1/a", "anything");
        // Starting again from inside onError must work, so the downloader has to have ended the
        // failed run before it calls back.
        downloader->Start();
    };
    downloader->Start();
    RunUntil([this] { return !fetched.empty(); });
    EXPECT_THAT(errors, ElementsAre(StartsWith(server.Url("/other/1/a:"))));
    // The 8 bytes of "anything". The failed attempts add nothing.
    EXPECT_EQ(downloader->downloadedBytes(), 8u);
}

TEST_F(HttpDownloaderTest, EveryKindOfFailureIsReportedAndWritesNothing) {
    server.Serve("/good/*", "bytes");
    const BodyCeiling ceiling{"A test file", "ceilings.testFiles", 4};
    // In order: no mirrors, an MD5 in upper case, which counts as a mismatch, a missing subfolder,
    // a body of 5 bytes where 4 were announced, and the same body above a ceiling of 4.
    const struct {
        std::vector<std::string> mirrors;
        std::string name, md5, error;
        uint64_t size = 0;
        const BodyCeiling* ceiling = &fileCeiling;
    } cases[] = {{{}, "a", "", "/1/a:"},
                 {{server.Url("/good")}, "a", base::ToUpper(base::Md5Hex("bytes")), "MD5 mismatch"},
                 {{server.Url("/good")}, "sub/a", "", "no folder"},
                 {{server.Url("/good")}, "a", "", "/good/1/a:" + engine::net::BodyTooLargeText(4), 4},
                 {{server.Url("/good")}, "a", "", "/good/1/a:" + ceiling.Text(), 0, &ceiling}};
    for (const auto& each : cases) {
        Use(each.mirrors);
        // Held by pointer, so the ceiling must outlive the run.
        downloader->ceiling = each.ceiling;
        downloader->AddToDownloadQueue(each.name, "1", each.md5, each.size);
        RunUntilError();
        EXPECT_THAT(errors, ElementsAre(HasSubstr(each.error)));
        // Unlike a name outside the folder, a failed download stays queued for the next Start.
        EXPECT_EQ(downloader->remain(), 1);
    }
    EXPECT_THAT(fetched, IsEmpty());
    EXPECT_THAT(folder.Contents(), IsEmpty());
}

TEST_F(HttpDownloaderTest, SamplesItsSpeedUntilItsHostGoes) {
    Use({server.Url("/good")});
    Queue("a", std::string(300, 'a'));
    Queue("slow", std::string(900, 's'));
    // Queue passes no sizes, so the 300 + 900 bytes must be learned from the server.
    EXPECT_EQ(downloader->GetDownloadQueueFileSize(), 1200);
    server.Answer("/good/1/slow", {.body = std::string(900, 's'), .stallAfter = 100});
    downloader->Start();
    // A second Start during a run changes nothing: one file has left the queue and one remains.
    downloader->Start();
    EXPECT_EQ(downloader->remain(), 1);
    RunUntil([this] {
        downloader->CalcSpeed();
        return !fetched.empty() && downloader->currentDownloadedBytes() == 100;
    });
    EXPECT_GT(downloader->speed(), 0u);
    // No further bytes arrive from the stalled answer, so the speed must fall to zero by itself.
    Advance(500);
    EXPECT_EQ(downloader->speed(), 0u);

    builtin.Write("scenes/Next.yaml", "[]");
    // The new scene destroys the host object that the run depends on. The downloader itself
    // survives and can be started again.
    Await(engine::Scenes::LoadAsync("Next"));
    Advance(2);
    EXPECT_EQ(downloader->currentDownloadedBytes(), 0u);
    Queue("b", "beta");
    downloader->Start();
    RunUntil([this] { return fetched.size() == 2; });
}

TEST_F(HttpDownloaderTest, ACallbackMayStopOrDropTheDownloader) {
    for (const bool stops : {true, false}) {
        Use({server.Url("/good")});
        Queue("a", "alpha");
        Queue("b", "beta");
        const std::weak_ptr<HttpDownloader> weak = downloader;
        // Drops the callback that is being run and the last outside reference to the downloader.
        // The call has to keep both alive until it returns.
        downloader->onGetFile = [this, stops] {
            if (stops) downloader->Stop();
            downloader->onGetFile = nullptr;
            downloader = nullptr;
        };
        downloader->Start();
        RunUntil([&weak] { return weak.expired(); });
        Step();
        // After Stop just "a" is there. Without it the run keeps the downloader alive until "b" is
        // fetched too.
        EXPECT_EQ(folder.Contents().size(), stops ? 1u : 2u);
        EXPECT_THAT(engine::Scenes::Active()->Roots(), IsEmpty());
    }
}

}  // namespace
}  // namespace lumbra
