/*
 * Checks the record of pending files that a data folder keeps as a small YAML text: how it is
 * written, when a reading takes it for damaged, and how it is rebuilt. The tests write the record
 * through a PendingFiles object or as raw bytes, then build a fresh object, so that state passes
 * from step to step by way of the disk. A local manifest beside the record names "installed",
 * which none of the record texts written here contain; finding it in a reading shows that the
 * fallback to the local names took place.
 */
#include "patch/install/pending_files.h"

#include <filesystem>

#include <gmock/gmock.h>
#include <sys/stat.h>

#include "base/files/files.h"
#include "base/files/guard.h"
#include "support/base/temp_folder.h"

namespace lumbra::PatchDownloader {
namespace {

using testing::ElementsAre;
using testing::Pair;

constexpr const char* kRecord = "download_pending.yaml";
// The entries without a "Count:" line, sorted by name. Tests put a header before this text to get
// the counted form.
constexpr const char* kOldForm = "- name: a\n  patchVer: 3\n- name: d/b\n  patchVer: 4\n";

class Pending : public testing::Test {
protected:
    // The data folder is guarded, and that is what clears away what stands in the record's place.
    Pending() {
        base::GuardFolder(folder.Path());
        // These two entries are what a damaged record falls back to, hence the count of 2 that
        // Repair gives below.
        folder.Write("local_patch_assets_Manifest.yaml",
                     "PatchVer: 3\nAssets:\n- name: a\n  patchVer: 3\n- name: installed\n  patchVer: 2\n");
    }
    // The destructor's body runs before the members go, so the guard is reset while the folder
    // still exists and does not reach into the next test.
    ~Pending() override { base::GuardFolder(""); }

    /// What a reading of the record finds: every local name as well when it is damaged.
    [[nodiscard]] PendingFiles Read() const { return PendingFiles(folder.Path()); }

    support::TempFolder folder;
};

TEST_F(Pending, AWholeRecordBeginsWithItsCountAndReadsBackAsWritten) {
    // Given in reverse, so that the text below also shows the sorting by name.
    const ResourceInfo entries[] = {{.name = "d/b", .patchVer = 4}, {.name = "a", .patchVer = 3}};
    PendingFiles(folder.Path()).Add(entries);
    EXPECT_EQ(folder.Read(kRecord), std::string("Count: 2\n") + kOldForm);
    const PendingFiles pending = Read();
    EXPECT_FALSE(pending.WasDamaged());
    EXPECT_THAT(pending.Versions(), ElementsAre(Pair("a", 3), Pair("d/b", 4)));
    EXPECT_FALSE(PendingFiles::Repair(folder.Path()));
}

TEST_F(Pending, ARecordCutAnywhereIsDamagedAndTakesEveryLocalNameAsPending) {
    const ResourceInfo entries[] = {{.name = "a", .patchVer = 3}, {.name = "d/b", .patchVer = 4}};
    PendingFiles(folder.Path()).Add(entries);
    const std::string whole = folder.Read(kRecord);
    // Length 0 is included: an empty record is damaged, not a record of nothing. A cut right after
    // the entry for "a" reads as sound YAML, and the count of 2 against one entry gives it away.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(whole.substr(0, length));
        folder.Write(kRecord, whole.substr(0, length));
        const PendingFiles pending = Read();
        EXPECT_TRUE(pending.WasDamaged());
        EXPECT_TRUE(pending.Contains("installed"));
    }
    // A count that another hand changed, and lines that no writer makes.
    for (const std::string& text :
         {std::string("Count: 3\n") + kOldForm, std::string("Count: 2\n") + kOldForm + "x\n",
          std::string("Count: 1\n- name: a\n  patchVer: x\n"), std::string("\xFF{\0[\n", 5)}) {
        SCOPED_TRACE(text);
        folder.Write(kRecord, text);
        EXPECT_TRUE(Read().WasDamaged());
    }
}

TEST_F(Pending, AnOldRecordIsWholeWhereEachNameHasItsVersion) {
    const std::string old = kOldForm;
    const size_t boundary = old.find("- name: d/b");
    // Starts at 1 because the empty text is covered above, and runs up to the full length, which
    // must pass as whole.
    for (size_t length = 1; length <= old.size(); ++length) {
        SCOPED_TRACE(old.substr(0, length));
        folder.Write(kRecord, old.substr(0, length));
        const PendingFiles pending = Read();
        // A cut between two entries is the one that this form cannot show.
        const bool isWhole = length == boundary || length == old.size();
        EXPECT_EQ(pending.WasDamaged(), !isWhole);
        EXPECT_EQ(pending.Contains("installed"), !isWhole);
    }
    folder.Write(kRecord, old);
    EXPECT_THAT(Read().Versions(), ElementsAre(Pair("a", 3), Pair("d/b", 4)));
}

TEST_F(Pending, WhatIsNoRegularFileIsDamagedAndReplacedWithoutTouchingWhatALinkLeadsTo) {
    const support::TempFolder outside;
    // The target is itself a whole record, so a reading that followed the link would see no
    // damage, and a write through it would change this text.
    const std::string target = outside.Write("target", std::string("Count: 2\n") + kOldForm);
    const std::string path = folder / kRecord;
    const std::pair<const char*, void (*)(const std::string&, const std::string&)> kinds[] = {
        {"link", [](const std::string& at, const std::string& to) { std::filesystem::create_symlink(to, at); }},
        {"dangling link",
         [](const std::string& at, const std::string&) { std::filesystem::create_symlink("/no", at); }},
        {"folder", [](const std::string& at, const std::string&) { base::CreateFolder(at + "/inside"); }},
        {"fifo", [](const std::string& at, const std::string&) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
    };
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        make(path, target);
        EXPECT_TRUE(PendingFiles::ExistIn(folder.Path()));
        EXPECT_EQ(PendingFiles::Repair(folder.Path()), 2);
        // symlink_status does not follow links, so a link left in place fails here even if it
        // leads to a regular file.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
        EXPECT_EQ(folder.Read(kRecord), "Count: 2\n- name: a\n  patchVer: 3\n- name: installed\n  patchVer: 2\n");
        EXPECT_EQ(outside.Read("target"), std::string("Count: 2\n") + kOldForm);
        // Clearing also frees the path, at which the next kind is then made.
        Read().Clear();
        EXPECT_FALSE(PendingFiles::ExistIn(folder.Path()));
    }
}

TEST_F(Pending, AFailedFlushIsRememberedUntilTheRecordIsCleared) {
    const ResourceInfo first{.name = "a", .patchVer = 3}, second{.name = "d/b", .patchVer = 4};
    PendingFiles(folder.Path()).Add({&first, 1});
    PendingFiles(folder.Path()).MarkUnflushed();
    // A new object has to read the mark from disk and write it again with both entries, or the
    // failed flush would be forgotten at the next Add.
    PendingFiles(folder.Path()).Add({&second, 1});
    EXPECT_EQ(folder.Read(kRecord), std::string("Count: 2\nUnflushed: true\n") + kOldForm);
    PendingFiles pending = Read();
    EXPECT_TRUE(pending.IsUnflushed());
    EXPECT_FALSE(pending.WasDamaged());
    pending.Clear();
    PendingFiles(folder.Path()).Add({&first, 1});
    EXPECT_FALSE(Read().IsUnflushed());
}

}  // namespace
}  // namespace lumbra::PatchDownloader
