/*
 * Takes the downloader from the analysis of a target version to the installed files, against
 * mirrors that the tests themselves serve. A test publishes versions, has Analyze work out the
 * plan in bytes and files, and starts the prepared download; the outcome is read from the
 * installed files, the local manifest and the statuses, completions and reports that the events
 * bring. Replies can be spoiled or held back, and network time is skipped instead of waited for. A
 * skip therefore has to come after the stall that it is meant for has begun.
 */
#include <gmock/gmock.h>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/json.h"
#include "engine/net/network.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/text/text.h"
#include "patch/install/patch_folder.h"
#include "patch/records/progress_data.h"
#include "patch/transfer/stream.h"
#include "support/base/temp_folder.h"
#include "support/patch/downloader_test.h"

namespace lumbra::PatchDownloader {
namespace {

using support::MakePatchFiles;
using support::PatchFiles;
using support::Reply;
using support::SeenRequest;
using testing::ElementsAre;
using testing::IsEmpty;
using enum DownloadStatus;

using PreparedRun = support::DownloaderTest;

TEST_F(PreparedRun, InstallsFromTheMirrorThatAnswersAndThenAsksForNothing) {
    support::PatchMirror second("Android", "patch");
    second.Publish(11, MakePatchFiles(200));
    second.Publish(12, {{"模块 A.dll", "code"}});
    second.Publish(13, {{"later", "x"}});
    // The manifest of 12 also lists "later" from version 13, and an entry above the target is not
    // planned. The sum below shows it: 200 files of 100 bytes and the 4 bytes of "code" make
    // 20,004 bytes in 201 files, without the one byte of "later".
    second.PublishManifest(12, second.Entries(13));
    // Names ending in "7.bundle" come gzip-encoded but must be installed as the plain bytes.
    second.server.Tamper(
        [](const SeenRequest& request, Reply& reply) { reply.gzip = request.path.ends_with("7.bundle"); });
    const support::RefusingPort dead;
    // The first address refuses connections, so the files can come only from the second, whose
    // closing slash must not spoil the URLs.
    mirrors = {dead.Url(), second.Base() + "/"};

    bool wasPreparedAtEvent = false;
    // The plan has to be in place before the event is raised, since a subscriber may start the
    // download from here.
    downloader->OnDownloadPrepared += [&] { wasPreparedAtEvent = downloader->IsPrepared(); };
    EXPECT_EQ(Analyze(12), (Analysis{true, 20'004, 201}));
    EXPECT_TRUE(wasPreparedAtEvent);
    // The analysis gets by with the manifest; no patch file is fetched before the download starts.
    EXPECT_THAT(second.RequestedFiles(), IsEmpty());

    EXPECT_TRUE(Download());
    EXPECT_EQ(Installed(), second.Files(12));
    EXPECT_EQ(downloader->Folder().LoadVersionStatusManifest(), second.Entries(12));
    EXPECT_THAT(statuses, ElementsAre(Downloading, Completed));
    EXPECT_EQ(downloader->GetProgress(), (FileCounts{201, 201, 201, 0}));
    EXPECT_EQ(reports.back().percentage, 100);
    EXPECT_EQ(reports.back().bytesDownloaded, 20'004);
    // The progress file may trail the run: it names 200 files here while the manifest above
    // already holds all 201.
    EXPECT_EQ(ProgressData::Read(folder + "/download_progress.json")->completedFiles->size(), 200u);

    Restart();
    second.server.ClearRecords();
    // With the version installed, the local records are enough: the analysis succeeds with nothing
    // to do, sends no request and prepares no plan.
    EXPECT_EQ(Analyze(12), (Analysis{true, 0, 0}));
    EXPECT_EQ(second.server.RequestCount(), 0);
    EXPECT_FALSE(downloader->IsPrepared());
    EXPECT_THAT(completions, ElementsAre(true));
}

TEST_F(PreparedRun, FetchesOnlyWhatChangedOrIsGoneAndLogsEachAttempt) {
    mirror.Publish(12, {{"same", "1"}, {"changed", "2"}, {"deleted", "3"}, {"Renamed", "4"}});
    mirror.Publish(13, {{"changed", "5"}, {"renamed", "4"}});
    auto entries = mirror.Entries(13);
    // From 13 on, the manifest has "renamed" but not "Renamed", two names that differ only in
    // case.
    std::erase_if(entries, [](const ResourceInfo& entry) { return entry.name == "Renamed"; });
    mirror.PublishManifest(13, entries);
    mirror.PublishManifest(14, entries);
    // This type logs no attempts, as the count of 0 after the first update shows; the Test type
    // set further down logs them.
    downloader->SetBuildPublishType(DownloaderBuildPublishType::Product);
    ASSERT_TRUE(Update(12));
    EXPECT_EQ(LogCount("Resource_DownloadAttempt"), 0);

    base::DeleteFile(folder + "/deleted");
    mirror.server.ClearRecords();
    // A first mirror that has none of the files, so that each file needs retries.
    mirrors.insert(mirrors.begin(), mirror.server.Url("/elsewhere"));
    downloader->SetBuildPublishType(DownloaderBuildPublishType::Test);
    ASSERT_TRUE(Update(13));
    EXPECT_THAT(mirror.RequestedFiles(), ElementsAre("changed", "deleted", "renamed"));
    EXPECT_EQ(Installed(), mirror.Files(13));
    // Each mirror gives two candidate URLs. Both fail under "/elsewhere" and the third attempt
    // succeeds, so three files make 3 * 3 = 9 attempts, of which 3 * 2 = 6 are retries.
    EXPECT_EQ(LogCount("Resource_DownloadAttempt"), 9);
    EXPECT_EQ(LogCount("Resource_DownloadRetry"), 6);
    EXPECT_EQ(LogEntries("Resource_DownloadSuccess").at(0)["properties"]["attempts"], 3);
    // Both spellings are in the local manifest now.
    EXPECT_EQ(Analyze(14), (Analysis{true, 0, 0}));
}

TEST_F(PreparedRun, ALyingMirrorIsPassedOverAndAloneFailsTheRun) {
    support::PatchMirror liar;
    for (support::PatchMirror* each : {&mirror, &liar}) {
        each->Publish(12, MakePatchFiles(4));
        each->Publish(13, MakePatchFiles(4, 'b'));
    }
    ASSERT_TRUE(Update(12));
    liar.server.Tamper([](const SeenRequest& request, Reply& reply) {
        // Other replies carry no patch file to spoil, and taking the last character of an empty
        // body would be undefined.
        if (reply.status != 200) return;
        // Four ways to be wrong under status 200: a byte short, the right length with another last
        // byte, a connection cut after 10 bytes, and no body at all.
        if (request.path.ends_with("0.bundle")) reply.body.pop_back();
        if (request.path.ends_with("1.bundle")) reply.body.back() = '?';
        if (request.path.ends_with("2.bundle")) reply.cutAfter = 10;
        if (request.path.ends_with("3.bundle")) reply.body.clear();
    });

    mirrors = {liar.Base()};
    EXPECT_FALSE(Update(13));
    EXPECT_EQ(lastMessage, "下载失败，4 个文件失败");
    EXPECT_EQ(downloader->GetFailedFiles().size(), 4u);
    // None of the bad bodies may replace a file of 12, and the header must not move to 13 while
    // files are missing.
    EXPECT_EQ(Installed(), mirror.Files(12));
    EXPECT_EQ(Header(), 12);

    // The lying mirror stays first in the list, so the good one is reached only after its bodies
    // have been refused.
    mirrors.push_back(mirror.Base());
    EXPECT_TRUE(Update(13));
    EXPECT_EQ(Installed(), mirror.Files(13));
    EXPECT_EQ(downloader->Folder().LoadVersionStatusManifest(), mirror.Entries(13));
    EXPECT_THAT(downloader->GetFailedFiles(), IsEmpty());
}

TEST_F(PreparedRun, AMirrorThatStallsInMidBodyGivesWayAfterTwoMinutes) {
    support::PatchMirror stalling;
    for (support::PatchMirror* each : {&mirror, &stalling}) each->Publish(12, {{"a", "whole"}});
    stalling.server.Answer(stalling.PathOf(12, "a"), {.body = "whole", .stallAfter = 2});
    mirrors = {stalling.Base(), mirror.Base()};
    Analyze(12);
    downloader->StartPreparedDownload();
    // Time may be skipped only once the reply hangs after its 2 bytes; skipped earlier, it would
    // not count towards this stall.
    RunUntil([&] { return stalling.server.StalledCount() == 1; });
    engine::net::Network::SkipTime(120);
    AwaitIdle();
    EXPECT_THAT(completions, ElementsAre(true));
    EXPECT_EQ(Installed(), mirror.Files(12));
}

// Each stretch without a byte is shorter than the time-out of two minutes; all of them together are longer.
TEST_F(PreparedRun, AMirrorThatIsSlowButSteadyIsWaitedForPastTwoMinutes) {
    constexpr size_t kDrip = 64 << 10;
    // 5 * 65,536 - 1,000 = 326,680 bytes, so the reply pauses four times, after each full 64 KiB.
    // Four skips of 50 seconds make 200, well past the time-out.
    const std::string body(5 * kDrip - 1000, 's');
    mirror.Publish(12, {{"slow", body}});
    mirror.server.Answer(mirror.PathOf(12, "slow"), {.body = body, .dripEvery = kDrip});
    Analyze(12);
    downloader->StartPreparedDownload();
    const std::string kept = PartialPathOf(StreamTarget::Of(mirror.Entries(12).at(0), folder + "/slow"));
    for (size_t arrived = kDrip; arrived < body.size(); arrived += kDrip) {
        // Waiting for the exact size of the partial file makes sure that all bytes before the
        // pause have been taken in when the time is skipped.
        RunUntil([&] { return mirror.server.StalledCount() == 1 && base::FileSize(kept) == int64_t(arrived); });
        engine::net::Network::SkipTime(50);
        mirror.server.Release();
    }
    AwaitIdle();
    EXPECT_THAT(completions, ElementsAre(true));
    EXPECT_EQ(Installed(), mirror.Files(12));
}

// Each stretch brings more than the floor of 4 KiB a minute.
TEST_F(PreparedRun, ASmallFileThatIsHeldWholeIsWaitedForPastTwoMinutesToo) {
    const std::string body(20000, 's');
    mirror.Publish(12, {{"slow", body}});
    // The pauses come after 5,000, 10,000 and 15,000 bytes, and three skips of 50 seconds make
    // 150. A stretch of 5,000 bytes in 50 seconds is 6,000 a minute.
    mirror.server.Answer(mirror.PathOf(12, "slow"), {.body = body, .dripEvery = 5000});
    Analyze(12);
    downloader->StartPreparedDownload();
    for (int step = 1; step <= 3; ++step) {
        // Counts the stalls begun so far, not those now held, so the stall just released cannot be
        // taken for the next one.
        RunUntil([&] { return mirror.server.StallsBegun() == step; });
        engine::net::Network::SkipTime(50);
        mirror.server.Release();
    }
    AwaitIdle();
    EXPECT_THAT(completions, ElementsAre(true));
    EXPECT_EQ(Installed(), mirror.Files(12));
}

TEST_F(PreparedRun, AnAnalysisThatCannotWorkReportsFailureOnce) {
    // Two names that differ only in case make the whole manifest unusable.
    mirror.PublishManifest(12, {{"a", 1, "", 1}, {"A", 1, "", 1}});
    mirror.server.Serve(mirror.ManifestPath(13), "<html></html>");
    mirror.Publish(14, {{"a", "1"}});
    // In turn: no valid version, a version that was never published, the clashing names, and a
    // page that is no manifest. Each gives the same empty analysis.
    for (const int version : {0, 11, 12, 13}) EXPECT_EQ(Analyze(version), Analysis()) << version;
    // Outside the data folder, where a file on the way is not cleared.
    const support::TempFolder elsewhere;
    // A folder cannot be made below a regular file, so even a sound version has nowhere to go.
    folder = elsewhere.Write("file", "") + "/below";
    EXPECT_EQ(Analyze(14), Analysis());

    downloader->StartPreparedDownload();
    EXPECT_FALSE(downloader->IsDownloading());
    // A last argument of 0 is refused with an exception, while 1 is accepted in the test of the
    // single downloader.
    EXPECT_THROW(downloader->SetDownloadParameters("Android", 1, "", 0), base::OutOfRangeError);
}

TEST_F(PreparedRun, ADeclinedUpdateIsNeverRecorded) {
    mirror.Publish(12, {{"a", "1"}});
    mirror.Publish(13, {{"a", "2"}});
    ASSERT_TRUE(Update(12));
    ASSERT_EQ(Analyze(13).files, 1);
    // Turning back to 12 must find the folder as it was. Had the analysis of 13 already written
    // its manifest, the header below would say 13.
    EXPECT_EQ(Analyze(12), (Analysis{true, 0, 0}));
    EXPECT_EQ(Header(), 12);

    ASSERT_EQ(Analyze(13).files, 1);
    // Cancelling drops the plan, which leaves the start after it without effect.
    downloader->CancelPreparedDownload();
    downloader->StartPreparedDownload();
    EXPECT_FALSE(downloader->IsDownloading());
}

TEST_F(PreparedRun, ARetryRightAfterACancelStartsClean) {
    mirror.Publish(12, MakePatchFiles(25));
    mirror.server.Tamper(
        [](const SeenRequest& request, Reply& reply) { reply.stall = request.path.ends_with(".bundle"); });
    Analyze(12);
    downloader->StartPreparedDownload();
    // Ten files are under way at once. With all ten held, the other 15 are not asked for, as the
    // count after 1.1 seconds confirms, while progress reports still go out.
    RunUntil([&] { return mirror.server.StalledCount() == 10; });
    Advance(1.1);
    EXPECT_EQ(mirror.RequestedFiles().size(), 10u);
    EXPECT_GE(reports.size(), 2u);

    downloader->CancelDownload();
    mirror.server.Tamper(nullptr);
    EXPECT_EQ(Analyze(12), (Analysis{true, 2500, 25}));
    EXPECT_TRUE(downloader->IsPrepared());
    // The old replies are let go only when the new plan stands, so they arrive late, into the
    // second run. They must not be counted there: the progress ends at 25 of 25.
    mirror.server.Release();
    EXPECT_TRUE(Download());
    Settle();
    EXPECT_THAT(statuses, ElementsAre(Downloading, Cancelled, Downloading, Completed));
    EXPECT_THAT(completions, ElementsAre(false, true));
    EXPECT_EQ(downloader->GetProgress(), (FileCounts{25, 25, 25, 0}));
}

TEST_F(PreparedRun, SubscribersMayThrowStopOrDestroy) {
    mirror.Publish(12, MakePatchFiles(30));
    // Kept in a variable because the same callback is taken off again below.
    const Callback<void(const DownloadProgressInfo&)> stop = [&](const auto&) { downloader->StopDownload(); };
    downloader->OnProgressUpdated += stop;
    Analyze(12);
    downloader->StartPreparedDownload();
    AwaitIdle();
    const PatchFiles atStop = Installed();
    Settle();
    Advance(1);
    EXPECT_EQ(Installed(), atStop);
    EXPECT_EQ(lastMessage, "下载已停止");
    // A stop sends no completion, whereas a cancel reports false.
    EXPECT_THAT(completions, IsEmpty());

    downloader->OnProgressUpdated -= stop;
    downloader->OnProgressUpdated += [](const DownloadProgressInfo&) { throw base::Exception("progress"); };
    downloader->OnStatusChanged += [](DownloadStatus, const std::string&) { throw base::Exception("status"); };
    downloader->OnDownloadPrepared += [] { throw base::Exception("prepared"); };
    // What a subscriber throws is set aside for TakeExceptions and does not end the run.
    EXPECT_TRUE(Update(12));
    // The files whole at the stop are kept, so only the others are reported.
    EXPECT_GE(TakeExceptions().size(), 32u - atStop.size());

    Restart();
    mirror.Publish(13, MakePatchFiles(30, 'b'));
    downloader->OnProgressUpdated +=
        [&](const DownloadProgressInfo&) { engine::DestroyImmediate(&downloader->Owner()); };
    Analyze(13);
    downloader->StartPreparedDownload();
    // The component goes away inside its own callback, so the handle has to be watched instead of
    // the downloader's state.
    RunUntil([&] { return !downloader; });
    Settle();
    EXPECT_FALSE(Downloader::Instance()->IsDownloading());
    EXPECT_THAT(completions, ElementsAre(true));
}

TEST_F(PreparedRun, KeepsItsControlsUpToDateAndPausesLikeACancel) {
    const auto bar = engine::SceneObject::Create()->AddComponent<engine::ui::Slider>();
    const auto makeText = [] { return engine::SceneObject::Create()->AddComponent<engine::ui::Text>(); };
    downloader->SetUIReferences(bar, makeText(), makeText());
    downloader->totalProgressText = makeText();
    mirror.Publish(12, {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"slow", "4"}});
    mirror.server.Answer(mirror.PathOf(12, "slow"), {.stall = true});
    Analyze(12);
    downloader->StartPreparedDownload();
    // Three of four files are done and "slow" is held, which fixes the progress at 3 / 4 = 0.75
    // for the checks below.
    RunUntil([&] { return downloader->GetProgress().current == 3; });
    downloader->PauseDownload();

    EXPECT_EQ(bar->Value(), 0.75f);
    EXPECT_EQ(downloader->progressText->GetText(), "75.0%");
    EXPECT_EQ(downloader->totalProgressText->GetText(), "总进度: 3/4 (75.0%)");
    EXPECT_EQ(downloader->statusText->GetText(), "⏸️ 下载已暂停");
    AwaitIdle();
    // A pause ends the run like a cancel, with Paused reported first, and records no version.
    EXPECT_THAT(statuses, ElementsAre(Downloading, Paused, Cancelled));
    EXPECT_EQ(Header(), -1);
}

TEST_F(PreparedRun, ThereIsOneDownloader) {
    const auto second = engine::SceneObject::Create()->AddComponent<Downloader>();
    // The second component removes itself within these steps, and the first stays the instance.
    Step(2);
    EXPECT_FALSE(second);
    EXPECT_EQ(Downloader::Instance(), downloader);
    EXPECT_EQ(downloader->Folder().OutputDir(), data / "bundles");

    downloader->SetDownloadParameters("iOS", 3, "", 1);
    downloader->SetCdnSources({{"A/", " A", " "}});
    // Trimmed, "A/" and " A" are the same mirror and the blank one drops out, so two URLs are
    // left, not four or six.
    EXPECT_THAT(downloader->BuildResourceUrls({"f", 0, "", 2}), ElementsAre("A/iOS/Patches/2/f", "A/iOS/patch/2/f"));
    downloader->SetCdnSources(std::vector<std::string>());
    // An empty list of sources brings back the default mirrors.
    EXPECT_EQ(downloader->BuildResourceUrls({"f", 0, "", 2}).at(0), mirror.Base() + "/iOS/Patches/2/f");
    downloader->SetDownloadParameters("Android", 3, "", 1);
    EXPECT_EQ(downloader->BuildResourceUrls({"g", 0, "", 4}).at(0), mirror.Base() + "/Android/Patches/4/g");
}

}  // namespace
}  // namespace lumbra::PatchDownloader
