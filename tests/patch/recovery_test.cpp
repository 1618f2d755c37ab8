/*
 * Breaks off updates with disk faults, failing mirrors, damaged records and lost files, and checks
 * that a later start still ends on exactly the files of its target. The fixture publishes 12 and
 * 13, where 13 replaces "d/changed", adds "added" and leaves "kept" as it is, so a mixed set shows
 * in the bytes. What one start hands to the next lies on disk: the files, the local manifest, the
 * pending record, the progress file and the temp records. Faults last as long as their FileFaults
 * object lives, which is why several tests give it a block of its own.
 */
#include <atomic>
#include <mutex>
#include <random>

#include <gmock/gmock.h>

#include "base/files/files.h"
#include "patch/install/patch_folder.h"
#include "patch/install/temp_records.h"
#include "patch/records/progress_data.h"
#include "support/base/file_faults.h"
#include "support/patch/downloader_test.h"

namespace lumbra::PatchDownloader {
namespace {

using support::MakePatchFiles;
using testing::ElementsAre;

class Recovery : public support::DownloaderTest {
protected:
    Recovery() {
        mirror.Publish(12, {{"kept", "k"}, {"d/changed", "old"}});
        mirror.Publish(13, {{"d/changed", "new"}, {"added", "a"}});
    }

    /// Leaves the update to 13 unfinished, with "d/changed" replaced.
    void Interrupt() {
        ASSERT_TRUE(Update(12));
        // Only "added" fails, so the other file of 13 is installed and the folder is left between
        // two versions.
        mirror.server.Tamper([](const support::SeenRequest& request, support::Reply& reply) {
            if (request.path.ends_with("added")) reply.status = 500;
        });
        ASSERT_FALSE(Update(13));
        mirror.server.Tamper(nullptr);
    }
};

// One case of the fault test: "from" is installed on a sound disk, "to" is tried while the disk
// fails, and the start after that may want either version.
struct Road {
    int from;
    int to;
    /// The target of the start after the fault.
    int next;
    // True makes the chosen operation and those after it fail, false only that single one.
    bool diskStaysBroken;
};

class DiskFaults : public Recovery, public testing::WithParamInterface<Road> {};

// A disk that stays broken also stands for a kill: nothing after that operation reaches it.
TEST_P(DiskFaults, AtEveryStepLeaveASetThatTheNextStartCompletes) {
    const auto [from, to, next, diskStaysBroken] = GetParam();
    ASSERT_TRUE(Update(from));
    // The state that each round starts from again, so that the rounds differ only in the step that
    // fails.
    const auto before = data.Contents();

    // Moves the fault one file operation further each round and ends when a round meets no fault,
    // which means that the step lies beyond the last operation. "failures" begins at 1 just to let
    // the first round in.
    for (int step = 1, failures = 1; failures > 0; ++step) {
        SCOPED_TRACE(step);
        base::DeleteFolder(folder);
        for (const auto& [name, bytes] : before) {
            if (name.starts_with("bundles/")) data.Write(name, bytes);
        }
        {
            support::FileFaults faults(folder);
            diskStaysBroken ? faults.FailFrom(step) : faults.FailOnly(step);
            // The update may fail here, but one that reports success must have the whole set.
            if (Update(to)) EXPECT_EQ(Installed(), mirror.Files(to));
            // Still inside the faults' block, so that what is written at shutdown meets the broken
            // disk too.
            Restart();
            failures = faults.Failures();
            // Step 1 has to hit something; otherwise the loop would end at once without having
            // tested anything.
            EXPECT_TRUE(step > 1 || failures > 0);
        }
        // Files of both versions may stand side by side at this point, but each must be whole; a
        // half-written body matches none of the four.
        for (const auto& [name, bytes] : Installed())
            EXPECT_THAT(bytes, testing::AnyOf("k", "a", "old", "new")) << name;

        ASSERT_TRUE(Update(next));
        EXPECT_EQ(Installed(), mirror.Files(next));
        EXPECT_THAT(downloader->Folder().LoadVersionStatusManifest(),
                    testing::UnorderedElementsAreArray(mirror.Entries(next)));
        EXPECT_FALSE(IsUpdatePending());
    }
}

INSTANTIATE_TEST_SUITE_P(Recovery, DiskFaults,
                         testing::Values(Road{12, 13, 13, false}, Road{12, 13, 13, true}, Road{12, 13, 12, true},
                                         Road{13, 12, 12, false}, Road{13, 12, 12, true}, Road{13, 12, 13, false}),
                         [](const testing::TestParamInfo<Road>& info) {
                             // Gives names such as "From12To13Then12StaysBroken".
                             const Road& road = info.param;
                             return Format("From{0}To{1}Then{2}{3}", road.from, road.to, road.next,
                                           road.diskStaysBroken ? "StaysBroken" : "FailsOnce");
                         });

TEST_F(Recovery, BodiesAreFlushedBeforeTheManifestRecordsThem) {
    Analyze(12);
    std::vector<std::string> steps;
    std::mutex mutex;
    support::FileFaults watch(folder);
    // Returns false throughout, so nothing fails; the faults object serves only to watch the
    // order. The lock is there because file operations may come from several threads.
    watch.FailWhen([&](base::FileOperation operation, const std::string& path) {
        const std::lock_guard lock(mutex);
        // A rename is the moment at which a finished file takes its place, and a sync of the
        // folder makes such renames last.
        if (operation == base::FileOperation::Rename)
            steps.push_back(path.ends_with(".yaml") ? path.substr(folder.size()) : "body");
        if (operation == base::FileOperation::Sync && path == folder) steps.push_back("flush");
        return false;
    });
    ASSERT_TRUE(Download());
    // The first flush of the bodies begins as the last one lands, and the second is the merge's own.
    EXPECT_THAT(steps, ElementsAre("/download_pending.yaml", "flush", "body", "body", "flush", "flush",
                                   "/local_patch_assets_Manifest.yaml", "flush"));
}

TEST_F(Recovery, AFailedFlushFailsTheRunAndNoneOfItsFilesIsBelieved) {
    mirror.Publish(11, MakePatchFiles(10));
    Analyze(11);
    {
        std::atomic<bool> hasFailed = false;
        support::FileFaults faults(folder);
        // Once only, as the system reports it: the flush after that would find nothing wrong.
        faults.FailWhen([&](base::FileOperation operation, const std::string&) {
            // Installed() is asked before the flag, so the syncs ahead of the first body do not
            // use up the fault. The exchange tests and sets in one step, which keeps two threads
            // from both failing.
            return operation == base::FileOperation::Sync && !Installed().empty() && !hasFailed.exchange(true);
        });
        EXPECT_FALSE(Download());
    }
    // The flush covers the folder as a whole and does not tell which body was lost, so all ten
    // count as failed.
    EXPECT_EQ(lastMessage, "下载失败，10 个文件失败");
    // The disk is sound again and the bodies are in the folder, yet all ten are planned anew.
    EXPECT_EQ(Analyze(11).files, 10);
}

TEST_F(Recovery, NoChainOfFaultsAndRollbacksEndsOnAMixedSet) {
    mirror.Publish(14, MakePatchFiles(12));
    mirror.Publish(15, MakePatchFiles(14, 'b'));
    // A fixed seed gives the same chain on each run, so a failing round can be repeated.
    std::mt19937 random(1);
    for (int round = 0; round < 40; ++round) {
        const int target = 12 + static_cast<int>(random() % 4);
        SCOPED_TRACE(Format("round {0}, target {1}", round, target));
        downloader->SetBatchMode(static_cast<BatchMode>(random() % 4));
        support::FileFaults faults(folder);
        const int step = 1 + static_cast<int>(random() % 60);
        // Rounds 3, 7, 11 and so on run without faults and must succeed whatever the faulty rounds
        // before them left behind.
        const bool isSound = round % 4 == 3;
        if (!isSound) random() % 2 == 0 ? faults.FailFrom(step) : faults.FailOnly(step);

        const bool starts = Update(target);
        ASSERT_TRUE(starts || !isSound);
        if (starts) ASSERT_EQ(Installed(), mirror.Files(target));
        // About half of the rounds go on with the same downloader, so what it holds in memory is
        // tested against the disk as well.
        if (random() % 2 == 0) Restart();
    }
}

TEST_F(Recovery, ADowngradeFindsAFileThatOnlyAnUnfinishedUpdateBrought) {
    ASSERT_TRUE(Update(12));
    mirror.server.Tamper([](const support::SeenRequest& request, support::Reply& reply) {
        if (request.path.ends_with("13/d/changed")) reply.status = 500;
    });
    ASSERT_FALSE(Update(13));
    mirror.Publish(14, {{"d/changed", "newest"}});
    auto entries = mirror.Entries(14);
    // The manifest of 14 does not list "added", so neither it nor that of 12 accounts for the file
    // that the failed update brought.
    std::erase_if(entries, [](const ResourceInfo& entry) { return entry.name == "added"; });
    mirror.PublishManifest(14, entries);
    ASSERT_TRUE(Update(14));

    EXPECT_TRUE(Update(12));
    EXPECT_EQ(Installed(), mirror.Files(12));
}

TEST_F(Recovery, AStoredManifestOfAnotherVersionDoesNotEndTheUpdate) {
    ASSERT_TRUE(Update(13));
    base::DeleteFile(folder + "/kept");
    Await(downloader->DownloadVersionMatchedCoroutine(12, true));

    EXPECT_TRUE(Update(12));
    EXPECT_EQ(Installed(), mirror.Files(12));
}

TEST_F(Recovery, AResumedUpdateSkipsOnlyTheFilesThatItCanProve) {
    mirror.Publish(14, MakePatchFiles(37));
    mirror.server.Tamper([](const support::SeenRequest& request, support::Reply& reply) {
        if (request.path.ends_with("added")) reply.status = 500;
    });
    ASSERT_FALSE(Update(14));
    // The length of 100 bytes stays the same, so only a look at the contents can tell that this
    // file is no longer the one that was completed.
    data.Write("bundles/d0/f00000.bundle", std::string(100, '?'));
    base::DeleteFile(folder + "/kept");

    Restart();
    Aim(14);
    // One step is enough for the saved progress to be found, before any analysis is asked for.
    Step();
    EXPECT_TRUE(downloader->HasResumableDownload());
    mirror.server.Tamper(nullptr);
    mirror.server.ClearRecords();
    EXPECT_TRUE(Update(14));
    // The file that failed, the one with other bytes and the one that was deleted; the remaining
    // 36 bundles and "d/changed" are not fetched again.
    EXPECT_THAT(mirror.RequestedFiles(), ElementsAre("added", "d0/f00000.bundle", "kept"));
    EXPECT_EQ(Installed(), mirror.Files(14));

    EXPECT_TRUE(Update(12));
    // The progress file was saved for 14 and the target is now 12, so it is deleted instead of
    // being used.
    EXPECT_TRUE(ConsoleHas("🗑️ 版本不匹配，已删除旧的progress文件"));
    EXPECT_EQ(Installed(), mirror.Files(12));
}

TEST_F(Recovery, ADowngradeWithoutAMirrorIsFinishedAtTheNextStart) {
    mirror.Publish(15, {{"kept", "K"}});
    mirror.Publish(14, {{"other", "o"}});
    auto entries = mirror.Entries(15);
    // 15 was published before 14, so its manifest lacks "other" and is given the entry by hand.
    entries.push_back({"other", 1, "", 14});
    mirror.PublishManifest(15, entries);
    ASSERT_TRUE(Update(15));
    mirror.server.Stop();
    EXPECT_FALSE(Update(14));
    // The downgrade is already recorded as 14 although "kept" could not be fetched, so the next
    // start must not take the header as proof of a complete set.
    EXPECT_EQ(Header(), 14);

    Restart();
    mirror.server.Start();
    mirror.server.ClearRecords();
    EXPECT_TRUE(Update(14));
    // In 14, "kept" is still the file of version 12 and has to be asked for under that version's
    // path.
    EXPECT_EQ(mirror.server.Paths().back(), mirror.PathOf(12, "kept"));
    EXPECT_EQ(Installed(), mirror.Files(14));
}

TEST_F(Recovery, DamagedRecordsCostOnlyAFetch) {
    for (const char* record : {"download_pending.yaml", "download_progress.json", "local_patch_assets_Manifest.yaml"}) {
        // The length is given because the bytes include a NUL, at which the string would otherwise
        // end.
        for (const std::string& damage : {std::string(), std::string("\xFF{\0[", 4)}) {
            SCOPED_TRACE(record);
            // Done anew for each damage, since the update to 12 at the end of a round leaves
            // nothing unfinished.
            Interrupt();
            data.Write(std::string("bundles/") + record, damage);
            EXPECT_TRUE(Update(12));
            EXPECT_EQ(Installed(), mirror.Files(12));
        }
    }
}

TEST_F(Recovery, AnInstalledVersionFetchesAgainWhatHasGoneOrChangedItsLength) {
    mirror.Publish(14, MakePatchFiles(10));
    ASSERT_TRUE(Update(14));
    ASSERT_TRUE(base::FileExists(folder + "/download_progress.json"));
    const std::string name = "d0/f00000.bundle";
    const std::string sound = mirror.Files(14).at(name);
    const std::pair<const char*, std::optional<std::string>> harms[] = {
        {"gone", std::nullopt}, {"cut", sound.substr(0, 10)}, {"grown", sound + "!"}};
    for (const auto& [what, bytes] : harms) {
        SCOPED_TRACE(what);
        // Both arms of the conditional need the same type, hence the cast of what Write returns to
        // void.
        bytes ? (void)data.Write("bundles/" + name, *bytes) : base::DeleteFile(folder + "/" + name);
        Restart();
        mirror.server.ClearRecords();
        // Nothing but the one file is planned: a size that differs from the manifest's length is
        // enough, in either direction.
        EXPECT_EQ(Analyze(14), (Analysis{true, 100, 1}));
        EXPECT_TRUE(Download());
        EXPECT_THAT(mirror.RequestedFiles(), ElementsAre(name));
        EXPECT_EQ(Installed(), mirror.Files(14));
        EXPECT_FALSE(IsUpdatePending());
    }

    // A start reads no file, so other bytes of the same length pass until a loader refuses them and marks the file.
    std::string changed = sound;
    changed[50] ^= 1;
    data.Write("bundles/" + name, changed);
    data.Write("elsewhere", "x");
    Restart();
    mirror.server.ClearRecords();
    EXPECT_EQ(Analyze(14), (Analysis{true, 0, 0}));
    EXPECT_EQ(mirror.server.RequestCount(), 0);
    // Only an installed file inside the folder can be marked; a missing one and one beside the
    // folder are refused.
    EXPECT_FALSE(downloader->Folder().MarkFilePending(folder + "/missing"));
    EXPECT_FALSE(downloader->Folder().MarkFilePending(data / "elsewhere"));
    EXPECT_TRUE(downloader->Folder().MarkFilePending(folder + "/" + name));
    // The mark has to outlast the restart, since the length alone would let the file pass again.
    Restart();
    EXPECT_EQ(Analyze(14), (Analysis{true, 100, 1}));
    EXPECT_TRUE(Download());
    EXPECT_EQ(Installed(), mirror.Files(14));

    // On the way to another version, a cut file is fetched too, though its entry is current.
    mirror.Publish(15, {{"new", "n"}});
    data.Write("bundles/kept", "");
    mirror.server.ClearRecords();
    EXPECT_TRUE(Update(15));
    EXPECT_THAT(mirror.RequestedFiles(), ElementsAre("kept", "new"));
    EXPECT_EQ(Installed(), mirror.Files(15));
}

TEST_F(Recovery, AGoneFileThatTheTargetNoLongerListsIsLookedForOnce) {
    ASSERT_TRUE(Update(13));
    auto entries = mirror.Entries(13);
    std::erase_if(entries, [](const ResourceInfo& entry) { return entry.name == "added"; });
    mirror.PublishManifest(13, entries);
    base::DeleteFile(folder + "/added");
    // The first start misses "added" and asks the mirror, whose manifest for 13 no longer lists
    // it. That answer must be kept, or the second start would send requests again.
    for (const bool asksTheMirror : {true, false}) {
        Restart();
        mirror.server.ClearRecords();
        EXPECT_EQ(Analyze(13), (Analysis{true, 0, 0}));
        EXPECT_EQ(mirror.server.RequestCount() > 0, asksTheMirror);
    }
    EXPECT_EQ(Header(), 13);
}

TEST_F(Recovery, LeftoversOfAKilledWriteAreSwept) {
    const std::string leftover = data.Write("bundles/d/.00000000-1-1.staged~", "half");
    // The sweep belongs to the start itself and needs no analysis.
    Step();
    Settle();
    EXPECT_FALSE(base::FileExists(leftover));
}

TEST_F(Recovery, ADowngradeDeletesNothingOutsideTheFolder) {
    const std::string outside = data.Write("outside", "mine");
    // Three ways out of the folder: a parent path, an absolute path and one with a backslash.
    // Going down to 12 drops entries of 13 along with their files, and the length of 4 fits
    // "mine", so a wrong size is no reason to spare it.
    ASSERT_TRUE(PatchFolder(folder).SaveVersionStatusManifest(
        std::vector<ResourceInfo>{{"../outside", 4, "", 13}, {outside, 4, "", 13}, {"..\\outside", 4, "", 13}}));
    EXPECT_TRUE(Update(12));
    EXPECT_EQ(data.Read("outside"), "mine");
    EXPECT_EQ(Header(), 12);
}

TEST_F(Recovery, APlanThatAnotherRunHasOutdatedDoesNotEndTheUpdate) {
    ASSERT_TRUE(Update(12));
    Analyze(13);
    mirror.Publish(14, {{"kept", "K"}});
    // Brings in a file of 14 after the plan for 13 was made, so the plan no longer fits the
    // folder.
    downloader->StartDownloadResources(std::vector{mirror.Entries(14).back()});
    AwaitIdle();
    ASSERT_TRUE(Download());

    // The outdated plan ran through without an error, yet the set may still be mixed. The next
    // update has to look again instead of trusting that success.
    EXPECT_TRUE(Update(13));
    EXPECT_EQ(Installed(), mirror.Files(13));

    Analyze(14);
    Await(downloader->AnalyzeVersionCapacityCoroutine("12", nullptr));
    // An analysis of another version drops the plan for 14, so it cannot be started by mistake.
    EXPECT_FALSE(downloader->IsPrepared());
}

TEST_F(Recovery, TempRecordsRebuildAMissingManifestButProveNothing) {
    data.Write("bundles/kept", "?");
    TempRecords::WriteTempRecordForFile(mirror.Entries(13).back());
    TempRecords::WriteTempRecordForSimpleFile("added", 0, 13, "Android");
    EXPECT_EQ(data.Read("cache/temp_records/added.yaml"),
              "\xEF\xBB\xBF- name: added\n  length: 0\n  patchVer: 13\n  hash: \"\"\n  crc: 0\n  platform: Android\n");

    // The records name files, and "kept" even exists, but with other bytes; all three files of 13
    // are therefore planned. The rebuilt manifest takes 13 as its header from the highest version
    // recorded.
    EXPECT_EQ(Analyze(13).files, 3);
    EXPECT_EQ(Header(), 13);
    // Once merged into the manifest, the temp records are gone and cannot be merged a second time.
    EXPECT_FALSE(base::FolderExists(TempRecords::GetTempRecordDirectory()));
    Restart();
    EXPECT_TRUE(Update(13));
    EXPECT_EQ(Installed(), mirror.Files(13));
}

TEST_F(Recovery, TempRecordsAreRestoredAndValidatedInBatches) {
    for (int i = 0; i < 120; ++i) {
        TempRecords::WriteTempRecordForFile({Format("t/{0}", i)});
        // Records 0 to 19 get no file, which leaves 100 of the 120 with one.
        if (i >= 20) data.Write(Format("bundles/t/{0}", i), "x");
    }
    Aim(12);
    Await(downloader->LoadProgressCoroutine());
    EXPECT_TRUE(downloader->HasResumableDownload());
    // The messages come after 100 records and at the end. This 100 is the size of a batch, not the
    // number of files that exist.
    EXPECT_TRUE(ConsoleHas("恢复中断进度: 100/120") && ConsoleHas("恢复中断进度: 120/120"));

    Await(downloader->ValidateTempRecordsCoroutine());
    // Validation removes the 20 records without a file, and the saved progress below holds the
    // same 100 names.
    EXPECT_EQ(TempRecords::List().size(), 100u);
    downloader->SaveProgress();
    Settle();
    EXPECT_EQ(ProgressData::Read(folder + "/download_progress.json")->completedFiles->size(), 100u);

    downloader->SaveProgress();
    // Follows the save at once: a write still under way must not bring the file back after it was
    // cleared.
    downloader->ClearProgress();
    Settle();
    EXPECT_FALSE(base::FileExists(folder + "/download_progress.json"));
    EXPECT_FALSE(downloader->HasResumableDownload());
}

}  // namespace
}  // namespace lumbra::PatchDownloader
