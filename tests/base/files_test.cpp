/*
 * Runs the file helpers on real temporary folders and checks what is left on the disk after
 * success, injected failures, ended processes, rival writers and moves. A fault hook is told of
 * the steps the helpers take, so a test can record their order or fail a chosen one. The guarded
 * tests plant links, FIFOs, files and folders where something else belongs, and run one table of
 * operations over them for both ways of walking a path. The guarded folder and the notes of what
 * was cleared are shared state, which the fixture sets up and takes back around each test.
 */
#include "base/files/files.h"

#include <array>
#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>
#include <tuple>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/exception.h"
#include "base/files/guard.h"
#include "base/files/integrity.h"
#include "base/files/paths.h"
#include "base/text/format.h"
#include "support/base/file_faults.h"
#include "support/base/temp_folder.h"

namespace base {
namespace {

using namespace std::literals;
using testing::AnyOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;
using testing::ThrowsMessage;

class Files : public testing::Test {
protected:
    /// Makes `steps` record each step that the helpers take from now on, failing none.
    void RecordSteps() {
        faults.FailWhen([this](FileOperation operation, auto&) {
            steps.push_back(operation);
            return false;
        });
    }

    support::TempFolder folder;
    support::FileFaults faults;
    std::vector<FileOperation> steps;
};

// Fails the first step, then the second and so on, each time starting from a file that holds
// "old". The loop ends with the first run in which nothing was failed: if a replacement takes six
// steps, that is the run with `step` at 7, and it also shows that the replacement works
// undisturbed.
TEST_F(Files, AFailureAtAnyStepOfAReplacementIsReportedAndLeavesOneWholeFile) {
    // The source lies in a folder of its own, so that the listing of `folder` shows the target and
    // leftovers only.
    const support::TempFolder elsewhere;
    const std::string fresh(200'000, 'n');
    const std::string source = elsewhere.Write("source", fresh);
    const std::function<void()> replacements[] = {[&] { ReplaceFile(folder / "file", fresh); },
                                                  [&] { CopyFile(source, folder / "file"); }};
    for (const auto& replace : replacements) {
        int step = 0;
        do {
            folder.Write("file", "old");
            faults.FailOnly(++step);
            bool reported = false;
            try {
                replace();
            } catch (const IoError&) {
                reported = true;
            }
            // Checks both directions: a failed step must not be swallowed, and no error may come
            // up without one.
            EXPECT_EQ(reported, faults.Failures() > 0) << step;
            // The single expected entry also rules out a temporary file left beside the target.
            EXPECT_THAT(folder.Contents(), ElementsAre(Pair("file", AnyOf("old", fresh)))) << step;
        } while (faults.Failures() > 0);
        // The last run fails nothing, so 5 or more means that at least four steps were really
        // failed in turn. Without this, a helper that never reached the hook would pass after one
        // round.
        EXPECT_GT(step, 4);
        EXPECT_EQ(folder.Read("file"), fresh);
    }
}

TEST_F(Files, ADurableReplacementFlushesTheBytesBeforeTheRenameAndTheNameAfterIt) {
    RecordSteps();
    ReplaceFile(folder / "file", "x");
    // The first Sync is for the bytes and the last for the folder that holds the name.
    // `std::exchange` empties the record, so the next check sees its own steps only.
    EXPECT_EQ(Join(std::exchange(steps, {}), " "), "Open Write Sync Close Rename Sync");
    ReplaceFile(folder / "file", "x", Flush::Deferred);
    EXPECT_EQ(Join(std::exchange(steps, {}), " "), "Open Write Close Rename");

    // A new file is named only once its bytes are on the disk, and its folder is flushed after that.
    auto file = NewFile::TryCreate(folder / "new");
    file->Write("x");
    EXPECT_TRUE(file->Commit());
    // Giving the nameless file its name is told as Rename. It has to come before Close, since a
    // file without a name is gone once its last descriptor is closed.
    EXPECT_EQ(Join(steps, " "), "Open Write Sync Rename Close Sync");
}

TEST_F(Files, ANewFileIsSeenWholeOrNotAtAll) {
    const std::string fresh(200'000, 'n');
    // The child leaves through `_exit`, which runs no destructors, so the file is abandoned
    // uncommitted as after a kill. Exit code 1 tells the parent that no file could be made, in
    // which case the test would prove nothing.
    if (fork() == 0) {
        auto killed = NewFile::TryCreate(folder / "killed");
        if (killed) killed->Write(fresh);
        _exit(killed ? 0 : 1);
    }
    int status = 0;
    wait(&status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child wrote no file";
    folder.Write("old", "o");

    int step = 0;
    do {
        // Removing the folder makes each round create "a/b" again, so that those steps are there
        // to be failed too.
        if (FolderExists(folder / "a")) DeleteFolder(folder / "a");
        faults.FailOnly(++step);
        bool isNamed = false;
        try {
            auto file = NewFile::TryCreate(folder / "a/b/new");
            file->Write(fresh);
            // The one file is "old". The new one has its bytes by now but no name, and the child's
            // file has left nothing either.
            EXPECT_EQ(folder.Contents().size(), 1) << step;
            isNamed = file->Commit();
        } catch (const IoError&) {
            EXPECT_GT(faults.Failures(), 0) << step;
        }
        EXPECT_TRUE(isNamed || faults.Failures() > 0) << step;
        std::map<std::string, std::string> contents = folder.Contents();
        // `extract` takes "old" out of the map, so what remains is the work of this round alone.
        EXPECT_EQ(contents.extract("old").mapped(), "o");
        // A failed flush of the folder comes after the name, which then stays.
        if (isNamed || !contents.empty()) EXPECT_THAT(contents, ElementsAre(Pair("a/b/new", fresh))) << step;
    } while (faults.Failures() > 0);
    // At least six different steps were failed before the round that went through.
    EXPECT_GT(step, 6);
    // What follows has to run without the failures injected above.
    faults.Heal();

    // What stands at the path, there first or come meanwhile, is replaced whole, and only a folder stops it.
    auto late = NewFile::TryCreate(folder / "rival");
    late->Write("late");
    folder.Write("rival", "first");
    EXPECT_TRUE(late->Commit());
    // "a" is a folder here, left by the last round of the loop, which went through and named
    // "a/b/new".
    auto blocked = NewFile::TryCreate(folder / "a");
    blocked->Write("x");
    EXPECT_THROW((void)blocked->Commit(), IoError);
    EXPECT_THAT(folder.Contents(), ElementsAre(Pair("a/b/new", fresh), Pair("old", "o"), Pair("rival", "late")));

    // Where the file system makes no nameless file, or a rule forbids the link, the caller writes another way.
    SetFileFaultHook([](FileOperation operation, auto&) { return operation == FileOperation::Open ? EOPNOTSUPP : 0; });
    EXPECT_FALSE(NewFile::TryCreate(folder / "plain"));
    // The hook answers with an error number, and 0 lets the step pass. A refused link makes
    // `Commit` return false, where the folder in the way above made it throw: false tells the
    // caller to write in another way, an exception that the write has failed.
    SetFileFaultHook([](FileOperation operation, auto&) { return operation == FileOperation::Rename ? EPERM : 0; });
    auto refused = NewFile::TryCreate(folder / "plain");
    refused->Write("x");
    EXPECT_FALSE(refused->Commit());
    SetFileFaultHook(nullptr);
    EXPECT_FALSE(FileExists(folder / "plain"));
}

/// Gives the process new credentials without the right to search every folder. A file opened before then may no longer
/// be linked from its descriptor alone, as older systems refuse for any process without that right.
bool DropTheRightToSearch() {
    __user_cap_header_struct header{.version = _LINUX_CAPABILITY_VERSION_3, .pid = 0};
    // Version 3 of this interface splits the rights into two 32-bit words, so the kernel reads and
    // writes an array of two. A single struct would be overrun.
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> rights{};
    if (syscall(SYS_capget, &header, rights.data()) != 0) return false;
    // The index picks the word and the mask the bit in it: right number 2 is bit 2 of word 0, a
    // mask of 4. Starting from what `capget` returned leaves the other rights as they are.
    rights[CAP_TO_INDEX(CAP_DAC_READ_SEARCH)].effective &= ~CAP_TO_MASK(CAP_DAC_READ_SEARCH);
    return syscall(SYS_capset, &header, rights.data()) == 0;
}

TEST_F(Files, ANewFileIsNamedWhereALinkFromItsDescriptorIsRefused) {
    // The right is dropped in a child, so the tests after this one keep it. The child answers by
    // exit code: 0 for the expected outcome, 1 if the set-up failed, 2 if this system does not
    // refuse the link, and 3 if a file was wrongly named or not named.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The probe must be opened before the right is dropped, like the two files below. It shows
        // whether this system refuses such a link at all; if it does not, the rest would pass
        // without testing anything.
        const int probe = open(folder.Path().c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
        auto missing = NewFile::TryCreate(folder / "gone/missing");
        auto refused = NewFile::TryCreate(folder / "refused");
        if (probe < 0 || !missing || !refused || !DropTheRightToSearch()) _exit(1);
        // The refusal looks like a missing file, ENOENT. A different error would mean that
        // something else went wrong, so it does not count as the refusal.
        if (linkat(probe, "", AT_FDCWD, (folder / "probe").c_str(), AT_EMPTY_PATH) == 0 || errno != ENOENT) _exit(2);
        missing->Write("m");
        refused->Write("r");
        // A folder missing both ways is a failure of that file alone: the files after it are still named.
        DeleteFolder(folder / "gone");
        // ENOENT is also what a folder that is really gone gives. `missing` must therefore return
        // false here, while `refused`, with its folder still there, must be named in another way.
        const bool isMissingNamed = missing->Commit(Flush::Deferred);
        const bool isRefusedNamed = refused->Commit(Flush::Deferred);
        auto later = NewFile::TryCreate(folder / "later");
        later->Write("l");
        _exit(!isMissingNamed && isRefusedNamed && later->Commit(Flush::Deferred) ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "this system links from any descriptor";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_THAT(folder.Contents(), ElementsAre(Pair("later", "l"), Pair("refused", "r")));
}

TEST_F(Files, RivalWritersOfOneNewFileAllSucceedAndNeverMix) {
    // 255 bytes is the longest name that common Linux file systems take, so a temporary name made
    // by adding to the target's name would be too long.
    const std::string name = "a/b/" + std::string(255, 'n');
    {
        // The threads are joined when the vector leaves this block, so the folder is read after
        // the last writer is done.
        std::vector<std::jthread> writers;
        for (const char fill : "abcdefg"sv) {
            // `fill` is captured by value because the loop variable changes while the thread runs.
            // An exception leaving a writer would end the whole process, so a failed writer cannot
            // go unnoticed.
            writers.emplace_back([&, fill] { ReplaceFile(folder / name, std::string(50'000, fill), Flush::Deferred); });
        }
    }
    // The first byte tells which writer came last. The other 49,999 must be the same letter, or
    // two writers were mixed.
    EXPECT_THAT(folder.Contents(), ElementsAre(Pair(name, std::string(50'000, folder.Read(name).at(0)))));
}

TEST_F(Files, ASweepTakesOnlyWhatOtherProcessesLeft) {
    // `_exit` skips the destructor of the staged file, so its temporary file stays behind in a
    // subfolder.
    if (fork() == 0) {
        const StagedFile abandoned(folder / "deep/lost");
        _exit(0);
    }
    wait(nullptr);
    // The ending ".tmp" alone must not be enough for the sweep to take a file.
    folder.Write("kept.tmp", "");
    StagedFile live(folder / "live");
    live.Write("x");

    // The one file taken is the child's. The staged file of this process is still in use, and its
    // commit below would fail if the sweep had removed it.
    EXPECT_EQ(SweepTemporaryFiles(folder.Path()), 1);
    live.Commit();
    EXPECT_THAT(folder.Contents(), ElementsAre(Pair("kept.tmp", ""), Pair("live", "x")));
}

TEST_F(Files, WritingAndMovingMakeFoldersAndReplaceTargets) {
    WriteFile(folder / "a/log", "stale text");
    WriteFile(folder / "a/log", "1");
    // The view's length counts the null byte, so two bytes are appended. A plain literal could be
    // cut at the null.
    AppendFile(folder / "a/log", "2\0"sv);
    MoveFile(folder / "a/log", folder / "b/c/log");
    // `folder.Write` returns the path it wrote, so this moves onto a file that is already there.
    MoveFile(folder / "b/c/log", folder.Write("z", "old"));
    // Deleting a file that is not there is no error, unlike moving or listing what is missing
    // below.
    DeleteFile(folder / "missing");
    EXPECT_THAT(folder.Contents(), ElementsAre(Pair("z", "12\0"sv)));
    // The moves leave emptied folders behind. "b/c" is not listed, as only direct children are.
    EXPECT_THAT(ListFolders(folder.Path()), ElementsAre(folder / "a", folder / "b"));

    EXPECT_THROW(MoveFile(folder / "missing", folder / "z"), IoError);
    EXPECT_THROW(CreateFolder(folder / "z"), IoError);
    EXPECT_THROW((void)ReadFile(folder / "a"), IoError);
    EXPECT_THROW((void)ListFiles(folder / "missing"), IoError);
    EXPECT_FALSE(FileExists(folder / "a"));

    // A folder in the way is not replaced, and the file stays where it was.
    folder.Write("d/inside", "x");
    EXPECT_THROW(MoveFile(folder / "z", folder / "d"), IoError);
    EXPECT_THAT(folder.Contents(), ElementsAre(Pair("d/inside", "x"), Pair("z", "12\0"sv)));

    // A record written lazily trades places with the file it replaces, and a folder is traded back.
    for (const std::string name : {"z", "new", "d"}) {
        StagedFile record(folder / name);
        record.Write("lazy", Flush::Lazy);
        if (name == "d") {
            EXPECT_THROW(record.Commit(Flush::Lazy), IoError);
        } else {
            record.Commit(Flush::Lazy);
        }
    }
    EXPECT_THAT(folder.Contents(), ElementsAre(Pair("d/inside", "x"), Pair("new", "lazy"), Pair("z", "lazy")));
}

TEST_F(Files, AMoveNeverShowsTheReplacedFileUnderTheSourcesName) {
    // A start after a kill may trust what stands under the source's name, such as a partial download to resume.
    const std::string from = folder / "from.part";
    const std::string to = folder / "to";
    // The two ways to move: a plain move, and a commit of a staged file that was given `from` as
    // its own path. The lazy commit, which trades places with its target, is not among them.
    const std::function<void()> moves[] = {[&] {
                                               WriteFile(from, "new");
                                               MoveFile(from, to);
                                           },
                                           [&] {
                                               StagedFile kept(to, from, FileWriter::Mode::Truncate);
                                               kept.Write("new");
                                               kept.Commit(Flush::Deferred);
                                           }};
    for (const auto& move : moves) {
        std::atomic<bool> isMoving = true;
        std::atomic<int> sightings = 0;
        std::thread watcher([&] {
            while (isMoving) {
                // Replacing by trading the two names would put "old" under `from` for a moment,
                // and this is what the watcher tries to catch.
                if (TryReadFile(from) == "old") ++sightings;
            }
        });
        // The watcher may miss a short moment, so the move is repeated up to 2,000 times, ending
        // at the first sighting.
        for (int round = 0; round < 2000 && sightings == 0; ++round) {
            // A file of its own, as the watcher may still read the last one moved here.
            DeleteFile(to);
            WriteFile(to, "old");
            move();
        }
        // The flag must be cleared before the join, or the watcher would never leave its loop.
        isMoving = false;
        watcher.join();
        EXPECT_EQ(sightings, 0);
        EXPECT_THAT(folder.Contents(), ElementsAre(Pair("to", "new")));
    }
}

TEST_F(Files, AMoveBetweenDisksCopies) {
    const std::string source = folder.Write("from", "x");
    // EXDEV is what a rename between file systems gives. Only the first rename gets it, as
    // `crossed` is then set, so the copy that follows can still rename its own file into place.
    // Steps of other kinds stop at the first condition and do not use up the failure.
    SetFileFaultHook([crossed = false](FileOperation operation, auto&) mutable {
        return operation == FileOperation::Rename && !std::exchange(crossed, true) ? EXDEV : 0;
    });
    MoveFile(source, folder / "to");
    EXPECT_THAT(folder.Contents(), ElementsAre(Pair("to", "x")));
}

TEST_F(Files, DeletingAFolderDoesNotFollowLinks) {
    folder.Write("outside/precious", "x");
    folder.Write("doomed/a/b", "x");
    // The target is relative to the folder that holds the link, so "../outside" leads from
    // "doomed" to the sibling folder.
    ASSERT_EQ(symlink("../outside", (folder / "doomed/link").c_str()), 0);
    // A look through this link finds nothing, yet the link itself must go, or "doomed" could not
    // be removed as empty.
    ASSERT_EQ(symlink("nowhere", (folder / "doomed/broken").c_str()), 0);
    ASSERT_EQ(symlink("outside", (folder / "link").c_str()), 0);
    // With a slash at the end, the system would resolve the link to the folder behind it, which is
    // the way "outside/precious" could get lost.
    DeleteFolder(folder / "link/");
    DeleteFolder(folder / "doomed");
    EXPECT_FALSE(FolderExists(folder / "doomed"));
    EXPECT_THAT(folder.Contents(), ElementsAre(Pair("outside/precious", "x")));
}

/// A folder whose files are outside input, beside one that stands for the rest of the disk.
/// With `openat2`, and folder by folder as where the system has none.
class GuardedFiles : public Files, public testing::WithParamInterface<bool> {
protected:
    GuardedFiles() {
        // True walks folder by folder, false uses `openat2`. It is set before the guard, so no
        // guarded step runs in the wrong mode.
        detail::WalkFolderByFolder(GetParam());
        GuardFolder(folder.Path());
        OnClearedEntry(&Note);
        elsewhere.Write("target", "outside");
        elsewhere.Write("folder/file", "outside");
    }
    // The body runs before the members and the base class are destroyed, so both temporary folders
    // are removed with the guard off and no listener set.
    ~GuardedFiles() override {
        OnClearedEntry(nullptr);
        GuardFolder("");
        detail::WalkFolderByFolder(false);
    }

    /// What the guard told of the entries it removed since the last call, one "path: found, wanted" each.
    static std::vector<std::string> TakeNotes() {
        const std::lock_guard lock(notesLock);
        return std::exchange(notes, {});
    }

    /// What stands at the path itself: "missing", "file: <bytes>", or another kind; "beyond a link" where a folder
    /// on the way is none.
    [[nodiscard]] std::string WhatStandsAt(const std::string& path) const {
        struct stat status{};
        // Looks at each folder from the file's own up to the one just below the guarded folder:
        // for "a/bundles/file", first "a/bundles", then "a". `lstat` does not follow a link, so a
        // link is seen as itself. A folder that is missing is passed over here and ends in
        // "missing" below.
        for (std::string way = FolderOf(path); way.size() > folder.Path().size(); way = FolderOf(way)) {
            if (lstat(way.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) return "beyond a link";
        }
        if (lstat(path.c_str(), &status) != 0) return "missing";
        if (S_ISDIR(status.st_mode)) return "folder";
        // Links and FIFOs end here without being opened, as opening a FIFO to read would wait for
        // a writer.
        if (!S_ISREG(status.st_mode)) return "other";
        // Read with a plain stream and not with the helpers, since a guarded read could clear the
        // very entry it is asked about.
        std::ifstream file(path, std::ios::binary);
        return "file: " + std::string(std::istreambuf_iterator<char>(file), {});
    }

    using Step = std::pair<const char*, std::function<std::string(const std::string&)>>;

    /// Each step of the guarded functions, and what stands at the path after it.
    [[nodiscard]] std::vector<Step> Steps() {
        // Most entries use the comma operator: the call runs first, then the text after the comma
        // is returned as what should now stand at the path. A new guarded function belongs in this
        // table, and both tests below then run it against each of their entries.
        return {
            {"ReplaceFile", [](auto& path) { return ReplaceFile(path, "new"), "file: new"; }},
            {"WriteFile", [](auto& path) { return WriteFile(path, "new"), "file: new"; }},
            {"AppendFile", [](auto& path) { return AppendFile(path, "new"), "file: new"; }},
            {"kept StagedFile",
             [&](auto& path) {
                 // Here `path` is the staging file and "done" the target. There is no commit, so
                 // the bytes must remain at `path` for a later resume.
                 StagedFile kept(folder / "done", path, FileWriter::Mode::Append);
                 kept.Write("new");
                 return "file: new";
             }},
            {"NewFile",
             [](auto& path) {
                 auto file = NewFile::TryCreate(path);
                 // Where the system makes no file without a name, the cleared entry stays missing.
                 if (!file) return "missing"s;
                 file->Write("new");
                 EXPECT_TRUE(file->Commit());
                 return "file: new"s;
             }},
            {"MoveFile", [&](auto& path) { return MoveFile(folder.Write("source", "new"), path), "file: new"; }},
            {"MoveTemporary",
             [&](auto& path) { return MoveTemporary(folder.Write("source", "new"), path), "file: new"; }},
            {"DeleteFile", [](auto& path) { return DeleteFile(path), "missing"; }},
            {"ReadFile",
             [](auto& path) {
                 // The read must fail as for a missing file, and must not create one.
                 EXPECT_THROW((void)ReadFile(path), IoError);
                 return "missing";
             }},
            {"CreateFolder", [](auto& path) { return CreateFolder(path), "folder"; }},
        };
    }

    support::TempFolder elsewhere;

private:
    static void Note(const std::string& path, std::string_view found, std::string_view wanted) {
        const std::lock_guard lock(notesLock);
        notes.push_back(Concat(path, ": ", found, ", ", wanted));
    }

    // Static because `Note` is registered as a plain function and has no fixture object to reach.
    // The lock covers the list should entries be cleared on several threads.
    static inline std::mutex notesLock;
    static inline std::vector<std::string> notes;
};

TEST_P(GuardedFiles, WhatIsNoRegularFileWhereOneBelongsIsClearedAndTheFileMissing) {
    // Each entry, what the guard calls it, and how to plant it.
    const std::tuple<const char*, const char*, std::function<void(const std::string&)>> entries[] = {
        {"link to a file elsewhere", "a link",
         [&](auto& at) { ASSERT_EQ(symlink((elsewhere / "target").c_str(), at.c_str()), 0); }},
        {"link to nothing yet", "a link",
         [&](auto& at) { ASSERT_EQ(symlink((elsewhere / "new").c_str(), at.c_str()), 0); }},
        {"link to /dev/zero", "a link", [&](auto& at) { ASSERT_EQ(symlink("/dev/zero", at.c_str()), 0); }},
        {"FIFO", "a FIFO", [&](auto& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
        {"folder", "a folder",
         [&](auto& at) { folder.Write(at.substr(folder.Path().size() + 1) + "/deep/inside", "x"); }},
    };
    const auto table = Steps();
    // Two places, five entries and ten steps make 100 rounds. Each one plants the entry, lets a
    // look clear it, runs the step on the now empty path, and cleans up for the next.
    for (const std::string name : {"file", "sub/file"}) {
        for (const auto& [entry, kind, plant] : entries) {
            for (const auto& [step, run] : table) {
                const std::string path = folder / name;
                // The cleanup of the round before removed "sub", and planting needs it again.
                CreateFolder(FolderOf(path));
                plant(path);
                EXPECT_EQ(FileSize(path), std::nullopt) << entry;
                // Told once, at the look that removed it.
                EXPECT_THAT(TakeNotes(), ElementsAre(Concat(path, ": ", kind, ", a file"))) << entry;
                EXPECT_FALSE(FileExists(path)) << entry;
                EXPECT_EQ(TryReadFile(path), std::nullopt) << entry;
                const std::string expected = run(path);
                // The look above has already cleared the entry, so the step finds nothing more to
                // tell.
                EXPECT_THAT(TakeNotes(), IsEmpty()) << name << ", " << entry << ", " << step;
                EXPECT_EQ(WhatStandsAt(path), expected) << name << ", " << entry << ", " << step;
                // Off from here, so that neither the check nor the cleanup below goes through the
                // guard.
                GuardFolder("");
                // A step that had followed a link would have changed "target" or made a file "new"
                // here.
                EXPECT_THAT(elsewhere.Contents(),
                            ElementsAre(Pair("folder/file", "outside"), Pair("target", "outside")))
                    << name << ", " << entry << ", " << step;
                DeleteFolder(folder / "sub");
                // Depending on the step, a file, a folder or nothing stands at the path, so both
                // removals are tried.
                TryDeleteFile(path);
                DeleteFolder(path);
                GuardFolder(folder.Path());
            }
        }
    }
}

TEST_P(GuardedFiles, ALinkOrAFileWhereAFolderBelongsIsClearedAndNeverEntered) {
    const std::tuple<const char*, const char*, std::function<void(const std::string&)>> entries[] = {
        {"link to a folder elsewhere", "a link",
         [&](auto& at) { ASSERT_EQ(symlink((elsewhere / "folder").c_str(), at.c_str()), 0); }},
        {"file", "a file", [&](auto& at) { WriteFile(at, "plain"); }},
        {"FIFO", "a FIFO", [&](auto& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
    };
    const auto table = Steps();
    // Two places, three entries and ten steps make 60 rounds. Here the wrong entry stands in the
    // middle of the path, not at its end.
    for (const std::string way : {"bundles", "a/bundles"}) {
        for (const auto& [entry, kind, plant] : entries) {
            for (const auto& [step, run] : table) {
                CreateFolder(FolderOf(folder / way));
                plant(folder / way);
                const std::string path = folder / (way + "/file");
                EXPECT_EQ(FileSize(path), std::nullopt) << entry;
                EXPECT_FALSE(FolderExists(folder / way)) << entry;
                // The notes are not taken between the looks and this call, so the check below
                // holds for all of them together: one removal, told once.
                const std::string expected = run(path);
                // Told once, by the step that removed it.
                EXPECT_THAT(TakeNotes(), ElementsAre(Concat(folder / way, ": ", kind, ", a folder")))
                    << way << ", " << entry << ", " << step;
                // "beyond a link" would be the answer if the link were still there and the step
                // had written through it.
                EXPECT_EQ(WhatStandsAt(path), expected) << way << ", " << entry << ", " << step;
                GuardFolder("");
                EXPECT_THAT(elsewhere.Contents(),
                            ElementsAre(Pair("folder/file", "outside"), Pair("target", "outside")))
                    << way << ", " << entry << ", " << step;
                DeleteFolder(folder / "a");
                // `way` may be a folder or nothing by now. For "a/bundles" the line above has
                // already removed it.
                TryDeleteFile(folder / way);
                DeleteFolder(folder / way);
                GuardFolder(folder.Path());
            }
        }
    }
}

TEST_P(GuardedFiles, SoundFilesTakeTheSameStepsAndPathsElsewhereAreTakenAsTheSystemDoes) {
    RecordSteps();
    ReplaceFile(folder / "a/file", "x");
    // The first replacement also had to make the folder "a". Its steps are dropped, so the record
    // shows a replacement in a folder that stands.
    steps.clear();
    ReplaceFile(folder / "a/file", "y");
    AppendFile(folder / "a/file", "z");
    // The first six are the steps of an unguarded durable replacement, and the last three are the
    // append.
    EXPECT_EQ(Join(steps, " "), "Open Write Sync Close Rename Sync Open Write Close");
    EXPECT_EQ(FileSize(folder / "a/file"), 2);
    EXPECT_EQ(ReadFile(folder / "a/file"), "yz");
    EXPECT_THAT(TakeNotes(), IsEmpty());

    // The folder itself may be reached through a link; what lies outside it is not guarded.
    ASSERT_EQ(symlink(folder.Path().c_str(), (elsewhere / "data").c_str()), 0);
    ASSERT_EQ(symlink((elsewhere / "target").c_str(), (elsewhere / "link").c_str()), 0);
    // The guarded folder is now named through the link "data", and files below it must still be
    // found.
    GuardFolder(elsewhere / "data");
    EXPECT_EQ(ReadFile(elsewhere / "data/a/file"), "yz");
    // This link lies outside the guarded folder, so it is followed to the 7 bytes of "outside".
    EXPECT_EQ(ReadFile(elsewhere / "link"), "outside");
    EXPECT_EQ(FileSize(elsewhere / "link"), 7);
    // This one lies inside, so its listing must be refused, with another error than for a folder
    // that is missing.
    ASSERT_EQ(symlink((elsewhere / "folder").c_str(), (folder / "linked").c_str()), 0);
    EXPECT_THAT([&] { (void)ListFiles(elsewhere / "data/linked"); },
                ThrowsMessage<IoError>(HasSubstr("Not a directory")));
    EXPECT_THAT([&] { (void)ListFiles(elsewhere / "data/missing"); },
                ThrowsMessage<IoError>(HasSubstr("No such file or directory")));
}

INSTANTIATE_TEST_SUITE_P(Walks, GuardedFiles, testing::Bool(),
                         [](const auto& info) { return info.param ? "FolderByFolder" : "Openat2"; });

TEST_F(Files, ContentIsCheckedAgainstWhatTheManifestKnows) {
    // Each case pairs what is expected of "abc" with the verdict. The first digest matches
    // although it is in capitals. The second differs in its first digit, and is compared despite
    // the quotes around it. A length of 0 or -1 is not held against the content, and text that is
    // no hexadecimal digest, such as one with a "g", is not compared.
    const std::pair<ExpectedContent, Integrity> cases[] = {
        {{3, "900150983CD24FB0D6963F7D28E17F72"}, Integrity::Intact},
        {{3, "\"000150983cd24fb0d6963f7d28e17f72\""}, Integrity::WrongDigest},
        {{0, "000150983cd24fb0d6963f7d28e17f72"}, Integrity::WrongDigest},
        {{4, ""}, Integrity::WrongLength},
        {{-1, "not a digest"}, Integrity::Intact},
        {{3, "g00150983cd24fb0d6963f7d28e17f72"}, Integrity::Intact}};
    for (const auto& [expected, verdict] : cases) {
        EXPECT_EQ(CheckBody("abc", expected), verdict) << expected.hash;
        EXPECT_EQ(CheckFile(folder.Write("file", "abc"), expected), verdict) << expected.hash;
    }
    // Nothing is expected of this file, yet it is not taken as intact when it cannot be read.
    EXPECT_EQ(CheckFile(folder / "missing", {}), Integrity::Unreadable);
}

TEST(Paths, NamesFromOutsideStayInsideTheFolder) {
    // Two dots matter only as a whole part of the path, so "a..b" and "..a" are ordinary names.
    for (const auto name : {"a/b.bundle", "./a", "a..b", "..a/中", "a//b/"}) EXPECT_TRUE(IsInsideFolder(name)) << name;
    // Views keep the full length, so "a\0b" arrives with all three bytes and is refused for the
    // null within it. Backslashes count as separators, and a name that leads back to the folder
    // itself, such as "a/..", is refused as well.
    for (const auto name :
         {""sv, "."sv, "../x"sv, "/x"sv, "\\x"sv, "..\\x"sv, "a/../../x"sv, "a/.."sv, "a/./"sv, "C:x"sv, "a\0b"sv}) {
        EXPECT_FALSE(IsInsideFolder(name)) << name;
    }
}

TEST(Paths, AreJoinedAndTakenApart) {
    const auto parts = [](std::string_view path) {
        return Join({FolderOf(path), FileNameOf(path), StemOf(path), ExtensionOf(path)}, "|");
    };
    // Either slash separates, and the last one decides. Only the last ending is split off, so the
    // stem keeps ".tar".
    EXPECT_EQ(parts("a/b\\c.tar.gz"), "a/b|c.tar.gz|c.tar|.gz");
    // The dot belongs to the folder, so the file has no extension.
    EXPECT_EQ(parts("a.b/c"), "a.b|c|c|");
    EXPECT_EQ(parts("/c"), "/|c|c|");
    // The empty part adds no slash, and the one already there is not doubled.
    EXPECT_EQ(JoinPath("a/", "b", "", "c"), "a/b/c");
}

}  // namespace
}  // namespace base
