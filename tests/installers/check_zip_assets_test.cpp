/*
 * Runs the zip archive downloader against a test server that offers the same bytes on two mirrors,
 * and checks what ends up on disk, which byte ranges were asked for and which events fired. A test
 * usually spoils the first mirror, puts a partial file in the data folder, asks for the size and
 * then awaits the download. The fixture's event handlers store progress and completions in its
 * members for the checks to read. The last tests exercise the range handler by itself and the step
 * that merges the archive's manifest into the local one.
 */
#include "installers/archive/check_zip_assets.h"

#include <gmock/gmock.h>

#include "base/files/files.h"
#include "engine/net/network.h"
#include "framework/files/unix_path.h"
#include "installers/archive/download_handler_file_range.h"
#include "installers/patch_files.h"
#include "support/base/file_faults.h"
#include "support/engine/engine_test.h"
#include "support/engine/test_server.h"

namespace lumbra {
namespace {

using support::Reply;
using testing::ElementsAre;
using testing::Pair;

// Starts with a fresh downloader from the constructor. Tests that need several runs call Start
// again, which replaces the downloader and removes the files of the previous run.
class ZipDownload : public support::EngineTest {
protected:
    ZipDownload() {
        // Joins the numbers 0 to 19999 into 88890 bytes. The text hardly repeats, so a resume at a
        // wrong offset shows up when the result is compared with the archive.
        for (int i = 0; i < 20000; ++i) archive += std::to_string(i);
        server.Serve(PathOn("a"), archive);
        server.Serve(PathOn("b"), archive);
        Start();
    }

    // Mirrors differ only in the first path segment, and the 7 in the path is the version that
    // Start passes to the downloader.
    static std::string PathOn(const std::string& mirror) {
        return "/" + mirror + "/" + UnixPath::GetPlatform() + "/Patches/zip/7/zipFile.zip";
    }

    /// A new downloader on an empty folder.
    void Start() {
        // Both names must go, because the downloader takes up either a temp file or a partial
        // zipFile.zip that it finds.
        base::DeleteFile(data / "temp");
        base::DeleteFile(data / "zipFile.zip");
        server.ClearRecords();
        completions = 0;
        zip = std::make_shared<CheckZipAssets>(data.Path(), std::vector{server.Url("/a"), server.Url("/b")}, "7");
        zip->DownloadProgressChanged += [this](const CheckZipAssets::DownloadProgressEventArgs& e) { progress = e; };
        zip->DownloadProgressCompleted += [this] { ++completions; };
    }

    /// What the first mirror answers to a GET.
    void Spoil(const Reply& spoilt) {
        // Only GET is spoilt. Other methods still get the sound archive, so a size query can
        // succeed before the download meets the bad reply.
        server.Route(PathOn("a"), [spoilt, sound = Reply{.body = archive}](const support::SeenRequest& request) {
            return request.method == "GET" ? spoilt : sound;
        });
    }

    uint64_t Size() {
        std::optional<uint64_t> size;
        Await(zip->GetZipSize([&](uint64_t got) { size = got; }));
        // Throws if the callback was never called, so a failed query has to report 0 rather than
        // stay silent.
        return size.value();
    }

    /// "<mirror> <range>" of each GET.
    [[nodiscard]] std::vector<std::string> Ranges() const {
        std::vector<std::string> ranges;
        for (const auto& request : server.Requests()) {
            // Dereferences the header, so each GET is expected to carry a Range, even one that
            // starts at byte 0.
            if (request.method == "GET") ranges.push_back(request.path.substr(1, 1) + " " + *request.Header("Range"));
        }
        return ranges;
    }

    // Checks the end state of a successful run: one completion event, the whole archive under its
    // final name and no temp file left.
    void ExpectInPlace() const {
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(base::TryReadFile(data / "zipFile.zip") == archive);
        EXPECT_FALSE(base::FileExists(data / "temp"));
    }

    support::TestServer server;
    std::string archive;
    std::shared_ptr<CheckZipAssets> zip;
    CheckZipAssets::DownloadProgressEventArgs progress;
    int completions = 0;
};

// Each case starts with the first 1000 bytes in temp, so the first mirror is always asked for the
// rest. The range then sent to the second mirror shows how much of the file was kept.
TEST_F(ZipDownload, ResumesWhateverTheFirstMirrorAnswers) {
    struct Case {
        const char* name;
        Reply reply;
        /// Empty when the second mirror is not needed.
        std::string nextRange;
    };
    // The offsets follow from the 1000 bytes on disk. A reply cut after 500 bytes leaves 1500, and
    // a body of 3000 bytes served from offset 1000 adds 2000 and leaves 3000. Error statuses, a
    // short page of known length and a mismatched Content-Range add nothing, so the offset stays
    // 1000. A page without a length costs the whole part, and the next mirror starts at 0.
    const Case cases[] = {
        {"sound", {.body = archive}, ""},
        {"ignores the range", {.body = archive, .ignoreRange = true}, ""},
        {"cut", {.body = archive, .cutAfter = 500}, "b bytes=1500-"},
        {"short", {.body = archive.substr(0, 3000)}, "b bytes=3000-"},
        {"400", {.status = 400, .body = "<html>"}, "b bytes=1000-"},
        {"404", {.status = 404, .body = "<html>"}, "b bytes=1000-"},
        {"204", {.status = 204}, "b bytes=1000-"},
        {"page", {.body = "<html>", .ignoreRange = true}, "b bytes=1000-"},
        {"page of no length", {.body = "<html>", .ignoreRange = true, .chunked = true}, "b bytes=0-"},
        {"other range",
         {.status = 206, .body = archive, .headers = {{"Content-Range", "bytes 0-9/9"}}},
         "b bytes=1000-"},
        // A rest that overruns the archive spoils what came before it; one longer than the whole is never written.
        {"longer", {.body = archive + std::string(500, '!')}, "b bytes=0-"},
        {"longer than the whole", {.body = archive + archive}, "b bytes=1000-"},
    };
    for (const auto& [name, reply, nextRange] : cases) {
        SCOPED_TRACE(name);
        Start();
        Spoil(reply);
        data.Write("temp", archive.substr(0, 1000));
        ASSERT_EQ(Size(), archive.size());
        Await(zip->StartDownload());

        ExpectInPlace();
        std::vector<std::string> expected = {"a bytes=1000-", nextRange};
        // Drops the placeholder of the cases in which the first mirror was enough.
        std::erase(expected, "");
        EXPECT_EQ(Ranges(), expected);
        EXPECT_EQ(progress.downloadedBytes, archive.size());
        EXPECT_EQ(progress.totalBytes, archive.size());
    }
}

TEST_F(ZipDownload, TakesOverWhatIsOnTheDisk) {
    for (const char* name : {"temp", "zipFile.zip"}) {
        Start();
        // In the first round the complete temp file has to replace this older archive. In the
        // second round the next write overwrites it with the whole archive, so there is nothing to
        // fetch.
        data.Write("zipFile.zip", "older");
        data.Write(name, archive);
        Size();
        Await(zip->StartDownload());
        ExpectInPlace();
        EXPECT_THAT(Ranges(), ElementsAre());
    }
    Start();
    // A partial file under the final name is continued as well, here from byte 10.
    data.Write("zipFile.zip", archive.substr(0, 10));
    Size();
    Await(zip->StartDownload());
    ExpectInPlace();
    EXPECT_THAT(Ranges(), ElementsAre("a bytes=10-"));

    // Without a size it takes the mirror's 416 to know.
    Start();
    data.Write("temp", archive);
    Await(zip->StartDownload());
    ExpectInPlace();
}

TEST_F(ZipDownload, AFailedSizeQueryDoesNotPassAPartForTheWhole) {
    // A chunked reply states no length, so the size is unknown and reported as 0, just as for a
    // 503.
    server.Answer(PathOn("a"), {.body = "<html>", .chunked = true});
    EXPECT_EQ(Size(), 0);
    server.Answer(PathOn("a"), {.status = 503});
    EXPECT_EQ(Size(), 0);

    // The first mirror still answers 503, so the second one has to finish the part. With a known
    // size of 0, the 1000 bytes must not count as complete, and the total has to come from the
    // download itself.
    data.Write("temp", archive.substr(0, 1000));
    Await(zip->StartDownload());
    ExpectInPlace();
    EXPECT_EQ(progress.totalBytes, archive.size());
}

TEST_F(ZipDownload, ASilentMirrorGivesWayToTheNext) {
    Spoil({.body = archive, .stallAfter = 700});
    Size();
    // Spawned rather than awaited, because the test has to act while the reply hangs.
    const auto run = engine::Spawn(zip->StartDownload());
    RunUntil([&] { return progress.downloadedBytes == 700; });
    // Moves the network clock past the point where a silent transfer is given up, without really
    // waiting. The 700 bytes already received are kept, so the second mirror is asked from 700.
    engine::net::Network::SkipTime(61);
    Await(run);
    ExpectInPlace();
    EXPECT_THAT(Ranges(), ElementsAre("a bytes=0-", "b bytes=700-"));
}

TEST_F(ZipDownload, EndsWithoutAnEventWhenNoMirrorIsLeftAndThenStartsAtTheFirst) {
    Size();
    {
        // Writing to temp fails for both mirrors, which uses up the list without any byte kept.
        // The faults end with this block, so the next run can write.
        support::FileFaults faults("temp");
        faults.FailWhen([](base::FileOperation operation, auto&) { return operation == base::FileOperation::Write; });
        Await(zip->StartDownload());
    }
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(ConsoleText(engine::LogType::Error), "Download failed, no more remote urls.\n");

    // The same downloader starts over at the first mirror, which gives the third entry in the
    // ranges below.
    Await(zip->StartDownload());
    ExpectInPlace();
    EXPECT_THAT(Ranges(), ElementsAre("a bytes=0-", "b bytes=0-", "a bytes=0-"));

    // With no mirrors at all, the size is 0 and both download methods return without creating a
    // file.
    zip = std::make_shared<CheckZipAssets>(builtin.Path(), std::vector<std::string>(), "7");
    EXPECT_EQ(Size(), 0);
    Await(zip->StartDownload());
    Await(zip->DownloadFile());
    EXPECT_THAT(builtin.Contents(), ElementsAre());
}

TEST_F(ZipDownload, TheOlderWayAppendsToTheArchiveItself) {
    // This method sends a closed range whose end is the archive's size, 88890, one past the last
    // byte's index.
    const std::string end = std::to_string(archive.size());
    Spoil({.status = 400, .body = "<html>"});
    server.Answer(PathOn("b"), {.body = archive, .stallAfter = 600});
    data.Write("zipFile.zip", archive.substr(0, 1000));

    const auto run = engine::Spawn(zip->DownloadFile());
    // The 1000 bytes on disk plus the 600 sent before the stall. They land in zipFile.zip
    // directly, with no temp file in between.
    RunUntil([&] { return base::FileSize(data / "zipFile.zip") == 1600; });
    // Lets more than a second of game time pass, so that the progress is reported while the reply
    // still hangs.
    Advance(1.1);
    EXPECT_EQ(progress.downloadedBytes, 1600);
    server.Release();
    Await(run);
    ExpectInPlace();
    EXPECT_THAT(Ranges(), ElementsAre("a bytes=1000-" + end, "b bytes=1000-" + end));
}

TEST_F(ZipDownload, TheHandlerSamplesItsSpeedOnceASecond) {
    // The folder already holds 1024 bytes of the part. With the announced 7168 still to come, the
    // total is 8192.
    data.Write("sub/part", std::string(1024, 'x'));
    DownloadHandlerFileRange handler(data / "sub/part", engine::net::WebRequest::Get("unsent"));
    handler.ReceiveContentLengthHeader(7168);
    EXPECT_TRUE(handler.ReceiveData(std::string(1024, 'x')));
    EXPECT_EQ(handler.Speed(), 0);
    Advance(3);
    EXPECT_TRUE(handler.ReceiveData(std::string(1024, 'x')));
    // 2 KB received over 3 seconds is 0.666 KB per second, cut rather than rounded to 0.66. The
    // progress counts the bytes already on disk too: 3072 of 8192 is 0.375.
    EXPECT_FLOAT_EQ(handler.Speed(), 0.66F);
    EXPECT_FLOAT_EQ(handler.DownloadProgress(), 0.375F);
    handler.Dispose();
    EXPECT_FALSE(handler.ReceiveData("late"));
}

TEST_F(ZipDownload, TheArchivesManifestGoesOnlyOnceTheLocalOneIsSaved) {
    // Without a manifest from the archive, saving changes nothing.
    zip->SaveAssetFile();
    EXPECT_THAT(data.Contents(), ElementsAre());

    // The asset "a" is listed twice, in the common part and under a language, to show which entry
    // wins.
    data.Write("bundles/zip_Manifest.yaml", R"(
Assets: [{name: a, length: 1, patchVer: 2, hash: common}]
ExtraAssets:
  English: [{name: en, hash: e}]
  Japanese: [{name: a, length: 3, patchVer: 4, hash: later}]
)");
    {
        support::FileFaults faults("local_assets");
        faults.FailAll();
        zip->SaveAssetFile();
    }
    // The archive's manifest has to survive a failed save, since it is the source for the next
    // attempt.
    EXPECT_THAT(data.Contents(), ElementsAre(Pair("bundles/zip_Manifest.yaml", testing::_)));
    EXPECT_EQ(TakeExceptions().size(), 2);

    zip->SaveAssetFile();
    EXPECT_THAT(data.Contents(), ElementsAre(Pair("Patches/local_assets_Manifest.yaml", testing::_),
                                             Pair("Patches/zipVersionBackup", "7")));
    // The language lists are merged into one list with the common assets. The language entry
    // replaces the common "a", and "en" is added.
    const auto local = BuildTool::LocalPatchAssetsManifest::Load(LocalAssetManifestPath(data.Path())).first.value();
    EXPECT_THAT(local.Assets->values_container(),
                ElementsAre(Pair("a", testing::FieldsAre(3, 4, "later")), Pair("en", testing::_)));
}

}  // namespace
}  // namespace lumbra
