/*
 * Packs folders and extracts archives with the zip helper, and checks the entries, the files on
 * disk and the events. Where the helper would not produce the needed input, a test writes an
 * archive through libzip, with odd names, links or folders only. The fixture's handlers add up
 * fractions, frames and completions over a whole test, so a test clears what it wants to count
 * anew. Failures have to leave the older file or archive as it was.
 */
#include "installers/archive/zip_helper.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <zip.h>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/text/strings.h"
#include "engine/loop/time.h"
#include "support/base/file_faults.h"
#include "support/engine/engine_test.h"

namespace lumbra {
namespace {

using testing::ElementsAre;
using testing::Pair;

// The archive lies in a folder apart from the source and the target, so it does not show up in
// their contents.
class ZipHelperTest : public support::EngineTest {
protected:
    ZipHelperTest() {
        helper.ProgressChanged += [this](const ZipHelper::ProgressEventArgs& e) {
            fractions.push_back(e.Percentage);
            frames.insert(engine::Time::FrameCount());
        };
        helper.progressCompleted += [this] { ++completions; };
    }

    /// An archive of uncompressed entries, with any names. An entry called "link" is a symbolic link.
    void Forge(const std::vector<std::pair<std::string, std::string>>& entries) const {
        zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        for (const auto& [name, bytes] : entries) {
            const auto index =
                zip_file_add(zip, name.c_str(), zip_source_buffer(zip, bytes.data(), bytes.size(), 0), 0);
            // Stored entries keep their bytes readable in the archive, which lets a test damage
            // them by replacing text.
            zip_set_file_compression(zip, index, ZIP_CM_STORE, 0);
            if (name == "link")
                zip_file_set_external_attributes(zip, index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777U) << 16);
        }
        ASSERT_EQ(zip_close(zip), 0);
    }

    [[nodiscard]] std::vector<std::string> EntryNames(const std::string& path) const {
        zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, nullptr);
        std::vector<std::string> names;
        // Copies the names, because the archive owns them and frees them when it is discarded.
        for (int i = 0; i < zip_get_num_entries(zip, 0); ++i) names.emplace_back(zip_get_name(zip, i, 0));
        zip_discard(zip);
        return names;
    }

    ZipHelper helper;
    support::TempFolder source;
    const std::string archive = builtin / "a.zip";
    std::vector<float> fractions;
    std::set<int64_t> frames;
    int completions = 0;
};

TEST_F(ZipHelperTest, PacksFilesBeforeSubFoldersAndNeverItself) {
    for (const char* name : {"z", "a/deep/f", "a/y.txt", "a-b/x", "图"}) source.Write(name, name);
    source.Write("big", std::string(300000, 'b'));
    // The target lies inside the folder being packed and already exists, so the helper has to
    // leave it out of its own entries.
    source.Write("self.zip", "an older archive");

    helper.CompressFolder(source.Path() + "/", source / "self.zip");

    // A folder's files come first, then its subfolders in turn. Folder "a" comes before "a-b",
    // while sorting whole paths would put "a-b/x" first, since '-' sorts before '/'.
    EXPECT_THAT(EntryNames(source / "self.zip"), ElementsAre("big", "z", "图", "a/y.txt", "a/deep/f", "a-b/x"));
    // Progress comes once per block of 131072 bytes: three for the 300000 bytes of "big" and one
    // for each of the five small files.
    ASSERT_EQ(fractions.size(), 3 + 5);
    EXPECT_NEAR(fractions[0], 131072.0 / 300000, 0.001);
    EXPECT_EQ(fractions.back(), 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(ZipHelperTest, ExtractsWhatItPackedByBlockOrByFrame) {
    source.Write("big", std::string(300000, 'b'));
    source.Write("empty", "");
    source.Write("sub/图", "picture");
    helper.CompressFolder(source.Path(), archive);

    fractions.clear();
    helper.DecompressFile(archive, data.Path());
    EXPECT_EQ(data.Contents(), source.Contents());
    // Three blocks for "big" and one for the picture. The empty file has no block and reports
    // nothing.
    EXPECT_EQ(fractions.size(), 3 + 1);
    // The fraction is the number of bytes extracted, 300000 plus 7, over the size of the archive
    // file, so it need not end at 1.
    EXPECT_FLOAT_EQ(fractions.back(), 300007.0F / static_cast<float>(*base::FileSize(archive)));

    fractions.clear();
    frames.clear();
    const support::TempFolder stepped;
    Await(helper.DecompressFileAsync(archive, stepped.Path()));
    EXPECT_EQ(stepped.Contents(), source.Contents());
    EXPECT_EQ(fractions.size(), 3);
    // The three reports fall into three different frames, so the work is spread out and does not
    // block the loop.
    EXPECT_EQ(frames.size(), 3);
    EXPECT_EQ(completions, 3);
}

TEST_F(ZipHelperTest, ArchivesWithoutFilesCompleteWithoutProgress) {
    helper.CompressFolder(source.Path(), archive);
    helper.DecompressFile(archive, data / "out");
    // Folder entries only: one that names the target itself and one that is nested. The folders
    // are made, and completion is reported without any progress.
    Forge({{"./", ""}, {"a/b/", ""}});
    Await(helper.DecompressFileAsync(archive, data.Path()));

    EXPECT_TRUE(base::FolderExists(data / "a/b"));
    EXPECT_THAT(fractions, testing::IsEmpty());
    EXPECT_EQ(completions, 3);
}

TEST_F(ZipHelperTest, HostileEntriesWriteNothingOutside) {
    // The names climb out with either slash, start with a drive or are absolute. "../out2/x" would
    // pass a plain comparison of path beginnings, since "out2" starts with "out".
    for (const std::string& name :
         std::vector<std::string>{"../x", "a/../../x", "..\\x", "../out2/x", "../x/", "C:x", data / "x"}) {
        SCOPED_TRACE(name);
        Forge({{"first", "1"}, {name, "evil"}, {"last", "3"}});
        EXPECT_THROW(helper.DecompressFile(archive, data / "out"), base::IoError);
        EXPECT_THROW(Await(helper.DecompressFileAsync(archive, data / "out")), base::IoError);
        // Extraction stops at the bad entry: what came before it stays, and "last" is never
        // written.
        EXPECT_THAT(data.Contents(), ElementsAre(Pair("out/first", "1")));
        EXPECT_THAT(base::ListFolders(data.Path()), ElementsAre(data / "out"));
    }
    // An entry named as a link's target is a file, and a later entry below it replaces it inside the folder.
    Forge({{"link", ".."}, {"link/x", "evil"}});
    helper.DecompressFile(archive, data / "out");
    EXPECT_THAT(data.Contents(), ElementsAre(Pair("out/first", "1"), Pair("out/link/x", "evil")));
    // Only the archive with the link completes. The loop's archives all end in an exception,
    // without the event.
    EXPECT_EQ(completions, 1);
}

TEST_F(ZipHelperTest, AFailedEntryLeavesTheInstalledFile) {
    data.Write("file", "installed");
    Forge({{"file", "sound bytes"}});
    const std::string sound = base::ReadFile(archive);
    {
        support::FileFaults faults(data.Path());
        faults.FailFrom(2);
        EXPECT_THROW(helper.DecompressFile(archive, data.Path()), base::IoError);
    }
    // The replaced word has the same length, so only the checksum reveals it. The cut archive has
    // lost the directory at its end, and the last one is empty.
    for (const std::string& damaged : {base::Replace(sound, "sound", "wrong"), sound.substr(0, 50), std::string()}) {
        base::WriteFile(archive, damaged);
        EXPECT_THROW(helper.DecompressFile(archive, data.Path()), base::IoError) << damaged.size();
    }
    EXPECT_THROW(Await(helper.DecompressFileAsync(builtin / "missing.zip", data.Path())), base::IoError);
    EXPECT_EQ(data.Read("file"), "installed");
    EXPECT_EQ(completions, 0);
}

TEST_F(ZipHelperTest, AFailedPackingLeavesTheOlderArchive) {
    source.Write("a", "1");
    source.Write("b", "2");
    base::WriteFile(archive, "older");
    // Removes the second file as soon as the first has reported progress, so packing fails
    // halfway.
    helper.ProgressChanged += [this](const ZipHelper::ProgressEventArgs&) { base::DeleteFile(source / "b"); };

    EXPECT_THROW(helper.CompressFolder(source.Path(), archive), base::IoError);
    // No partial archive may be left beside the older one either.
    EXPECT_THAT(builtin.Contents(), ElementsAre(Pair("a.zip", "older")));
}

}  // namespace
}  // namespace lumbra
