/*
 * Exercises the downloader's other ways to start work: the flow that matches a version, downloads
 * from a resource list or from plain URLs, retries, and the older manifest fetch and analysis. The
 * fixture aims at version 12 before a test begins. These flows do not report alike, so the tests
 * watch status changes, the callback's answers and the completion event separately, and they check
 * whether a version was recorded. Server replies are broken or stalled to bring about failures and
 * cancellations at a known point.
 */
#include <gmock/gmock.h>

#include "base/files/files.h"
#include "patch/install/patch_folder.h"
#include "patch/install/selection.h"
#include "support/patch/downloader_test.h"

namespace lumbra::PatchDownloader {
namespace {

using support::MakePatchFiles;
using support::Reply;
using support::SeenRequest;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using enum DownloadStatus;

class OlderFlows : public support::DownloaderTest {
protected:
    OlderFlows() { Aim(12); }

    // Changes the reply for paths with the given ending. The ending and reply are copied into the
    // handler because it outlives this call. A later call replaces the handler, so one breakage is
    // active at a time.
    void Break(const std::string& ending, const Reply& reply = {.status = 500}) {
        mirror.server.Tamper([=](const SeenRequest& request, Reply& sent) {
            if (request.path.ends_with(ending)) sent = reply;
        });
    }

    std::vector<bool> answers;
    Callback<void(bool)> answer = [this](bool success) { answers.push_back(success); };
};

TEST_F(OlderFlows, TheVersionMatchedFlowFollowsTheTargetUpAndDown) {
    mirror.Publish(12, MakePatchFiles(12));
    mirror.Publish(13, {{"d0/f00000.bundle", "changed"}, {"added", "a"}});
    downloader->StartDownload();
    // A second start while the first is running must be ignored; the single run of statuses below
    // shows it.
    downloader->StartDownload();
    AwaitIdle();
    EXPECT_THAT(statuses, ElementsAre(Starting, Downloading, Completed));
    EXPECT_EQ(downloader->CurrentStatus(), Idle);
    EXPECT_THAT(completions, IsEmpty());
    EXPECT_FALSE(base::FileExists(folder + "/download_progress.json"));

    // Going up to 13 fetches the changed file and the added one. Going back to 12 fetches just the
    // changed file again, since the added one is removed without a request.
    for (const auto& [version, fetches] : {std::pair(13, 2u), std::pair(12, 1u)}) {
        mirror.server.ClearRecords();
        Await(downloader->DownloadVersionMatchedCoroutine(version, false));
        EXPECT_EQ(mirror.RequestedFiles().size(), fetches);
        EXPECT_EQ(Installed(), mirror.Files(version));
        EXPECT_EQ(Header(), version);
        EXPECT_FALSE(IsUpdatePending());
    }

    statuses.clear();
    Await(downloader->DownloadVersionMatchedCoroutine(0, true));
    Await(downloader->DownloadVersionMatchedCoroutine(14, false));
    // Version 0 runs through to Completed, while the unpublished version 14 stops after Starting.
    // No further status follows, so the next check makes sure that the downloader is not left
    // busy.
    EXPECT_THAT(statuses, ElementsAre(Starting, Completed, Starting));
    EXPECT_FALSE(downloader->IsDownloading());
}

TEST_F(OlderFlows, WhatTheVersionMatchedFlowFailsToFetchIsListedAndFetchedLater) {
    mirror.Publish(12, {{"good", "1"}, {"bad", "2"}});
    Break("bad");
    downloader->StartDownload();
    AwaitIdle();
    EXPECT_EQ(lastMessage, "有 1 个文件失败");
    // This flow records the version even though a file is missing, unlike the batch modes, which
    // keep the old one. The list of failed files is what tells the two outcomes apart.
    EXPECT_EQ(Header(), 12);
    // "bad" was published second but is entry 0 of the manifest, which is why its hash is taken
    // from there.
    EXPECT_THAT(data.Read("bundles/failed_files_Android_12.txt"),
                HasSubstr("失败文件数量: 1\n" + std::string(40, '-') +
                          "\n文件: bad\n  大小: 1 bytes\n  版本: 12\n  Hash: " + mirror.Entries(12)[0].hash +
                          "\n  下载URL示例: " + mirror.server.Url(mirror.PathOf(12, "bad"))));

    mirror.server.Tamper(nullptr);
    // The recorded version is already 12, so the analysis has to find the missing file by looking
    // at the folder.
    ASSERT_GT(Analyze(12).files, 0);
    downloader->StartDownload();
    AwaitIdle();
    EXPECT_EQ(Installed(), mirror.Files(12));
    EXPECT_FALSE(IsUpdatePending());
    EXPECT_THAT(FilterExistingFilesForAnalysis(downloader->Folder(), mirror.Entries(12)), IsEmpty());
}

TEST_F(OlderFlows, ManyResourcesShareTheTwentyPermits) {
    mirror.Publish(12, MakePatchFiles(2000));
    mirror.server.Tamper([](const SeenRequest&, Reply& reply) { reply.stall = true; });
    downloader->SetBuildPublishType(DownloaderBuildPublishType::Product);
    downloader->StartDownloadResources(mirror.Entries(12), answer);
    // Comes while the first download is running and is dropped without an answer, so the callback
    // has fired once at the end.
    downloader->StartDownloadResources({}, answer);
    RunUntil([&] { return mirror.server.StalledCount() == 20; });
    // Gives further requests a few frames in which to appear before the count is checked.
    Step(5);
    EXPECT_EQ(mirror.server.RequestCount(), 20);

    mirror.server.Release();
    AwaitIdle();
    EXPECT_THAT(answers, ElementsAre(true));
    EXPECT_EQ(downloader->GetProgress(), (FileCounts{2000, 2000, 2000, 0}));
    EXPECT_EQ(Installed(), mirror.Files(12));
    // Fetching a list of resources installs the files but records no version.
    EXPECT_EQ(Header(), -1);
}

TEST_F(OlderFlows, ACancelledRetryFailsAndForgetsNothing) {
    mirror.Publish(12, MakePatchFiles(25));
    Break(".bundle");
    downloader->StartDownloadResources(mirror.Entries(12), answer);
    AwaitIdle();

    // Replaces the 500 reply, so the retry hangs with its 20 permits in use and five files still
    // waiting.
    Break(".bundle", {.stall = true});
    downloader->RetryFailedFiles(answer);
    RunUntil([&] { return mirror.server.StalledCount() == 20; });
    downloader->CancelDownload();
    AwaitIdle();
    // The 20 files in flight and the five never started must all stay listed, or the next retry
    // would miss them.
    EXPECT_EQ(downloader->GetFailedFiles().size(), 25u);

    // The handler goes before the held replies are released, so the next retry does not stall
    // again.
    mirror.server.Tamper(nullptr);
    mirror.server.Release();
    downloader->RetryFailedFiles(answer);
    AwaitIdle();
    // One answer per call: the failed download, the cancelled retry and the one that completes.
    EXPECT_THAT(answers, ElementsAre(false, false, true));
    EXPECT_THAT(statuses, ElementsAre(Failed, Cancelled, Completed));
    EXPECT_THAT(downloader->GetFailedFiles(), IsEmpty());
    EXPECT_EQ(Installed(), mirror.Files(12));
}

TEST_F(OlderFlows, FilesFetchedByUrlAreRecordedButDoNotPassForTheUpdate) {
    mirror.Publish(12, {{"d/a", "1"}, {"b", "2"}});
    mirror.server.Serve("/loose", "loose");
    // Sizes are looked up by bare file name, not by path; "loose" has five bytes and so matches.
    downloader->SetFileExpectedSizes({{{"a", 5}}});
    // The first file lands where version 12 expects its own d/a. The second URL is not served, and
    // this one failure makes the whole answer false although the first file is stored.
    downloader->DownloadFiles({{mirror.server.Url("/loose"), folder + "/d/a"}, {mirror.server.Url("/no"), data / "no"}},
                              answer);
    AwaitIdle();
    EXPECT_THAT(answers, ElementsAre(false));
    EXPECT_THAT(completions, ElementsAre(false));
    EXPECT_EQ(LogCount("File_DownloadFailed"), 1);
    // The record is under "a", without the folder, and its hash is just a pair of quotes. It
    // carries version 12, yet the update below must still replace the file with the published one.
    EXPECT_THAT(downloader->Folder().LoadVersionStatusManifest(), ElementsAre(ResourceInfo{"a", 5, "\"\"", 12, "0"}));

    EXPECT_TRUE(Update(12));
    EXPECT_EQ(Installed(), mirror.Files(12));

    reports.clear();
    Break("loose", {.stall = true});
    downloader->DownloadFiles({{mirror.server.Url("/loose"), data / "loose"}}, answer);
    RunUntil([&] { return mirror.server.StalledCount() == 1; });
    downloader->CancelDownload();
    AwaitIdle();
    EXPECT_THAT(answers, ElementsAre(false, false));
    // A cancelled fetch answers false but sends no progress report.
    EXPECT_THAT(reports, IsEmpty());
}

TEST_F(OlderFlows, TheOlderManifestFetchAsksOnlyTheDevelopmentMirrors) {
    mirror.Publish(12, {});
    // This source must not be asked, so the manifest path on the development mirror is the one
    // request seen.
    downloader->SetCdnSources({{mirror.server.Url("/elsewhere")}});
    std::optional<std::string> path;
    Await(downloader->DownloadManifestAsync([&](bool, const std::optional<std::string>& stored) { path = stored; }));
    EXPECT_EQ(path, folder + "/patch_assets_Manifest_Android.yaml");
    EXPECT_TRUE(downloader->HasManifest());
    EXPECT_THAT(mirror.server.Paths(), ElementsAre(mirror.ManifestPath(12)));

    Aim(12);
    downloader->OnVersionAnalysisCompleted += [&](bool success, int64_t, int) { answer(success); };
    Analyze(12);
    // The current analysis does not raise this event; the older coroutine below, which takes the
    // version as text, does.
    EXPECT_THAT(answers, IsEmpty());
    Await(downloader->AnalyzeAndDownloadCoroutine_Old("12", nullptr, false));
    EXPECT_THAT(answers, ElementsAre(true));
}

}  // namespace
}  // namespace lumbra::PatchDownloader
