/*
 * Holds two download managers to the same rules on resume files, hostile entries, cancelling and
 * failed starts, then checks what is particular to each. Stepped creates the manager with its
 * labels and parameters, and hides their differences behind Counts() and resumeFile. A test
 * publishes a version, optionally stalls the replies after some files, steps frames until
 * IsDownloading() turns false, and compares the folder, the counts and the resume file.
 */
#include "base/files/files.h"
#include "patch_lab/managers/background_download_coroutine.h"
#include "patch_lab/managers/version_matched_downloader.h"
#include "support/engine/ui_driver.h"
#include "support/patch_lab/manager_test.h"

namespace lumbra::PatchDownloader {
namespace {

using namespace testing;
using support::InstalledFiles;
using support::MakePatchFiles;

template <class Manager>
class Stepped : public support::ManagerTest {
protected:
    Stepped() {
        const auto& canvas = support::MakeCanvas();
        manager.statusText = &support::AddElement<Text>(canvas);
        manager.progressText = &support::AddElement<Text>(canvas);
        manager.SetDownloadParameters(kPlatform, kVersion, folder, 3);
    }

    void Finish() const {
        RunUntil([this] { return !manager.IsDownloading(); });
    }

    void Download() const {
        manager.StartDownload();
        Finish();
    }

    [[nodiscard]] const std::string& Status() const { return manager.statusText->GetText(); }

    [[nodiscard]] FileCounts Counts() const {
        // The two managers expose their progress through different methods. In this template the
        // branch not taken is never instantiated, so neither has to offer the other's.
        if constexpr (kIsVersionMatched) {
            return manager.GetProgress();
        } else {
            return CountsOf(*manager.CurrentProgress());
        }
    }

    static constexpr bool kIsVersionMatched = std::is_same_v<Manager, VersionMatchedDownloader>;

    Manager& manager = *engine::SceneObject::Create()->AddComponent<Manager>();
    const std::string resumeFile =
        folder + (kIsVersionMatched ? "/download_progress.json" : "/download_progress_StandaloneWindows64_107.json");
};

using Managers = Types<BackgroundDownloadCoroutine, VersionMatchedDownloader>;
TYPED_TEST_SUITE(Stepped, Managers);

// Only one of the three saved names is in the manifest. That file is not fetched, although it is
// absent from the disk, but still counts as done: 24 fetched and one saved make 25. The stale
// names add nothing.
TYPED_TEST(Stepped, FetchesAllButTheSavedNamesHoweverManyAreStale) {
    auto files = this->Publish(25);
    this->WriteResumeFile(this->resumeFile, {"gone", "also gone", files.begin()->first});
    files.erase(files.begin());
    this->Download();
    EXPECT_EQ(InstalledFiles(this->folder), files);
    EXPECT_EQ(this->Counts(), (FileCounts{25, 25, 25, 0}));
    EXPECT_THAT(this->Status(), StartsWith("✅"));
    EXPECT_LE(this->mirror.server.PeakConcurrency(), 3);
    EXPECT_FALSE(base::FileExists(this->resumeFile));
}

TYPED_TEST(Stepped, FailsHostileEntriesAndWritesNothingOutside) {
    this->PublishHostileManifest();
    this->Download();
    EXPECT_THAT(this->Status(), EndsWith("下载完成，但有 5 个文件失败"));
    EXPECT_TRUE(this->OnlyTheSoundFileArrived());
}

TYPED_TEST(Stepped, ACancelledRunCountsNothingIntoTheNext) {
    const auto files = this->Publish(30);
    this->StallAfter(12);
    this->manager.StartDownload();
    this->WaitForStalled(3);
    this->manager.CancelDownload();
    this->Finish();
    EXPECT_THAT(this->Status(), EndsWith("下载已取消"));

    // Started before the stalled replies are let go, so those of the cancelled run arrive during
    // the new one. Counting them would push the total beyond 30.
    this->manager.StartDownload();
    this->mirror.server.Release();
    this->Finish();
    // Waits for stragglers, so a late wrong count or write would show in the checks below.
    this->Settle();
    EXPECT_EQ(this->Counts(), (FileCounts{30, 30, 30, 0}));
    EXPECT_EQ(InstalledFiles(this->folder), files);
    EXPECT_FALSE(base::FileExists(this->resumeFile));
}

TYPED_TEST(Stepped, IsFreeAgainHoweverARunEnds) {
    this->Download();
    EXPECT_EQ(this->Status(), "❌ 清单下载失败");

    this->Publish(1);
    // A folder cannot be created below a plain file, and zero permits would let no download begin.
    // Either must end the run with an error and leave the manager ready for the next.
    const std::pair<std::string, int> badSetUps[] = {{this->scratch.Write("file", "") + "/below", 3},
                                                     {this->folder, 0}};
    for (const auto& [outputDir, permits] : badSetUps) {
        this->manager.SetDownloadParameters(this->kPlatform, this->kVersion, outputDir, permits);
        this->Download();
        EXPECT_THAT(this->Status(), StartsWith("❌ 准备下载时发生异常: "));
    }

    this->manager.StartDownload();
    // Switching the object off halts the run midway, so the flag has to be cleared without another
    // frame.
    this->manager.Owner().SetActive(false);
    EXPECT_FALSE(this->manager.IsDownloading());
}

TYPED_TEST(Stepped, TheSpareRoutineCountsAFileAndGivesItsPermitBack) {
    this->Publish(1);
    const ResourceInfo entry = this->mirror.Entries(this->kVersion).front();
    const engine::ClampedSemaphore semaphore(1, 1);
    if constexpr (TestFixture::kIsVersionMatched) {
        this->Await(this->manager.DownloadResourceCoroutine(entry, this->folder + "/" + entry.name, semaphore));
    } else {
        this->Await(
            this->manager.DownloadResourceWithSimpleSemaphore(entry, this->folder + "/" + entry.name, semaphore));
    }
    EXPECT_EQ(InstalledFiles(this->folder), MakePatchFiles(1));
    EXPECT_EQ(this->Counts().success, 1);
    EXPECT_EQ(semaphore.AvailableCount(), 1);
    // One release too many must leave the count at its maximum of one.
    semaphore.Release();
    EXPECT_EQ(semaphore.AvailableCount(), 1);
}

using FrameStepped = Stepped<BackgroundDownloadCoroutine>;

// The manifest of 107 is replaced by the list of 108, so it names a file newer than the target.
// That one is left out, while 106 and 107 are kept. Each is one byte long, hence two bytes
// downloaded.
TEST_F(FrameStepped, KeepsEveryVersionUpToItsTargetInItsDefaultFolder) {
    mirror.Publish(106, {{"older", "1"}});
    mirror.Publish(107, {{"equal", "2"}});
    mirror.Publish(108, {{"newer", "3"}});
    mirror.PublishManifest(107, mirror.Entries(108));
    manager.outputDir.clear();
    Download();
    EXPECT_EQ(InstalledFiles(data / "BackgroundDownload"), mirror.Files(107));
    EXPECT_THAT(events, ElementsAre("Starting: 开始下载...", "Downloading: 下载中...", "Completed: ✅ 下载完成！",
                                    "resumable False", "completed True"));
    EXPECT_EQ(progressEvents, 1);
    EXPECT_EQ(manager.CurrentProgress()->bytesDownloaded, 2);
}

TEST_F(FrameStepped, ResumesFromItsOwnManifestOnceTheFileHasBeenChecked) {
    const auto files = Publish(20);
    StallAfter(7);
    manager.StartDownload();
    WaitForStalled(3);
    // Seven of twenty are done and three are under way, held by the mirror.
    EXPECT_EQ(manager.progressText->GetText(), "35.0% (7/20)");
    manager.PauseDownload();
    Finish();
    EXPECT_EQ(manager.CurrentStatus(), DownloadStatus::Paused);
    EXPECT_EQ(events.back(), "completed False");
    EXPECT_THAT(base::ReadFile(resumeFile), ContainsRegex("platform.*targetVersion.*completedFiles.*timestamp"));
    // The resume file exists by now, but resuming is refused until CheckResumableState has looked
    // at it.
    EXPECT_FALSE(Await(manager.ResumeDownloadAsync()));

    mirror.server.Release();
    // Lets the three held files finish and be saved after the pause. With the seven before them,
    // ten remain to be requested.
    Settle();
    // Forgets the first run's requests, so the count below belongs to the resume alone.
    mirror.server.ClearRecords();
    manager.CheckResumableState();
    manager.ResumeDownload();
    Finish();
    EXPECT_EQ(mirror.server.RequestCount(), 10) << "The three late files were saved, and no manifest is fetched.";
    EXPECT_EQ(InstalledFiles(folder), files);
}

TEST_F(FrameStepped, AResumeWithoutAManifestFails) {
    WriteResumeFile(resumeFile, {"a"});
    manager.CheckResumableState();
    manager.ResumeDownload();
    // Checked without stepping a frame: the missing manifest is found within the call.
    EXPECT_FALSE(manager.IsDownloading());
    EXPECT_THAT(events.back(), StartsWith("Failed: 准备下载资源时出错: Manifest file not found: "));
}

// No file has been fetched when the pause comes, so saving at this point would replace the old
// names with an empty list.
TEST_F(FrameStepped, APauseDuringTheManifestLeavesTheResumeFile) {
    Publish(1);
    WriteResumeFile(resumeFile, {"kept"});
    manager.StartDownload();
    manager.PauseDownload();
    Finish();
    EXPECT_THAT(NamesIn(resumeFile), ElementsAre("kept"));
}

TEST_F(FrameStepped, AnotherVersionSkipsNoneOfTheOldNames) {
    const auto old = Publish(2);
    mirror.server.Answer(mirror.PathOf(kVersion, old.rbegin()->first), {.status = 500});
    Download();
    ASSERT_EQ(manager.CurrentStatus(), DownloadStatus::Failed);

    mirror.Publish(108, MakePatchFiles(2, 'b'));
    // Named for 108 but saved with version 107 inside. The version in the contents decides, so it
    // cannot be resumed and none of its names is skipped.
    WriteResumeFile(folder + "/download_progress_StandaloneWindows64_108.json", {old.begin()->first}, kVersion);
    // The empty folder leaves the earlier one in use, as the check on folder below shows.
    manager.SetDownloadParameters(kPlatform, 108, "", 3);
    EXPECT_FALSE(manager.CanResume());
    Download();
    EXPECT_EQ(InstalledFiles(folder), mirror.Files(108));
}

// The newcomer removes its whole scene object within a frame, and the first instance stays in
// charge.
TEST_F(FrameStepped, ASecondOneGoes) {
    const auto second = engine::SceneObject::Create();
    second->AddComponent<BackgroundDownloadCoroutine>();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(BackgroundDownloadCoroutine::Instance(), &manager);
}

using VersionMatched = Stepped<VersionMatchedDownloader>;

// New parameters set during a run must not touch it: platform, version and folder stay those of
// its start. Unlike the other manager, this one leaves out files of an older version, and it
// raises no shared events. Twelve files are enough to reach the save after ten.
TEST_F(VersionMatched, ARunKeepsItsVersionAndItsValues) {
    mirror.Publish(106, {{"older", "1"}});
    Publish(12);
    manager.simulateSlowDownload = true;
    manager.StartDownload();
    manager.SetDownloadParameters("Other", 106, scratch / "other", 1);
    Finish();
    EXPECT_EQ(InstalledFiles(folder), MakePatchFiles(12));
    EXPECT_TRUE(ConsoleHas("💾 进度已保存: 版本107, 平台StandaloneWindows64, 完成10个文件"));
    EXPECT_TRUE(ConsoleHas("⏳ 模拟下载延迟 1s - 队列1: "));
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(VersionMatched, WritesNothingOnceDestroyed) {
    Publish(5);
    // Stalls from the first reply on, so nothing has been written when the object is destroyed and
    // any file found later came from a late reply.
    StallAfter(0);
    manager.StartDownload();
    WaitForStalled(3);
    engine::Destroy(&manager.Owner());
    Step();
    mirror.server.Release();
    Settle();
    EXPECT_THAT(InstalledFiles(folder), IsEmpty());
}

}  // namespace
}  // namespace lumbra::PatchDownloader
