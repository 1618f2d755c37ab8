/*
 * Runs the extractor on a small set of shipped files and checks what it copies, records and
 * reports. Ship and List build the shipped database "db", Extract starts a run and waits for its
 * completion, and Recorded reads the extractor's own record from pkgs/tmp. The callbacks set in
 * MakeExtractor collect progress, messages and completions in the fixture. Files and record
 * outlive a run, so the order of runs within a test matters.
 */
#include "assets/packages/extractor.h"

#include <gmock/gmock.h>
#include <zip.h>

#include "base/files/files.h"
#include "engine/application.h"
#include "framework/util/util.h"
#include "support/base/file_faults.h"
#include "support/framework/framework_test.h"

namespace lumbra {
namespace {

using Framework::Vcs::Packages;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Pair;

class ExtractorTest : public support::FrameworkTest {
protected:
    ExtractorTest() { MakeExtractor(); }

    // May be called again once the former component is destroyed. The destination stays the same,
    // so the new extractor finds the files and the record of the old one.
    void MakeExtractor() {
        extractor = engine::SceneObject::Create()->AddComponent<Extractor>();
        extractor->destination = data / "pkgs";
        extractor->versionFile = "db";
        extractor->content = Extractor::Content::All;
        extractor->onProgressChanged = [this](int current, int total) { progress.emplace_back(current, total); };
        extractor->onMessage = [this](const std::string& message) { messages.push_back(message); };
        extractor->complete = [this] { ++completions; };
    }

    // Files are written under two roots, with and without "assets/". PackApp packs just the first.
    void WriteBuiltIn(const std::string& name, const std::string& bytes) {
        builtin.Write("assets/" + Util::GetPlatformName() + "/" + name, bytes);
        builtin.Write(Util::GetPlatformName() + "/" + name, bytes);
    }

    // Called on its own, this lists a file that does not exist. The database is rewritten as a
    // whole from all entries so far.
    void List(const std::string& name, uint32_t version = 1) {
        shipped.Pkgs["main"].Assets[name].VersionCode = version;
        WriteBuiltIn("db", shipped.ToByteArray());
    }

    void Ship(const std::string& name, uint32_t version = 1) {
        WriteBuiltIn(name, base::Concat(name, " v", version));
        List(name, version);
    }

    /// Puts what has been shipped into an app package, as on a phone.
    void PackApp() {
        zip_t* app = zip_open((data / "app.zip").c_str(), ZIP_CREATE, nullptr);
        for (const std::string& path : base::ListFiles(builtin / "assets", base::Depth::Recursive)) {
            // The name inside the archive is the path after the built-in folder and its slash,
            // such as "assets/<platform>/db". libzip reads the sources when the archive is closed,
            // so the files must still exist then.
            zip_file_add(app, path.c_str() + builtin.Path().size() + 1, zip_source_file(app, path.c_str(), 0, 0), 0);
        }
        ASSERT_EQ(zip_close(app), 0);
        engine::Application::SetPackagePath(data / "app.zip");
        extractor->platform = Extractor::Platform::Android;
    }

    void Extract() {
        // Cleared first, so that expectations see just the latest run.
        progress.clear();
        messages.clear();
        completions = 0;
        extractor->Extract();
        // Waits for a completion, so a run that is cut short must be started through
        // extractor->Extract() instead.
        RunUntil([this] { return completions > 0; });
    }

    std::vector<std::string> Recorded() const {
        std::vector<std::string> names;
        Packages local = Packages::Parser.ParseFrom(data.Read("pkgs/tmp"));
        for (const auto& [name, asset] : local.Pkgs["main"].Assets) names.push_back(name);
        return names;
    }

    Handle<Extractor> extractor;
    Packages shipped;
    std::vector<std::pair<int, int>> progress;
    std::vector<std::string> messages;
    int completions = 0;
};

TEST_F(ExtractorTest, CopiesOnlyWhatIsMissingOrNewer) {
    Ship("b", 2);
    Ship("a", 2);
    Extract();
    EXPECT_THAT(progress, ElementsAre(Pair(1, 2), Pair(2, 2)));
    Extract();
    EXPECT_THAT(messages, ElementsAre("total is 0"));

    // The shipped b is now older than the recorded version 2 and must not replace it. The version
    // of a does not fit a signed 32-bit integer, where it would turn negative and look older.
    Ship("b", 1);
    Ship("a", 4000000000);
    // With files and a record in place, this mode copies nothing, although a newer a is shipped.
    extractor->content = Extractor::Content::ContainsDb;
    Extract();
    EXPECT_THAT(progress, ElementsAre(Pair(0, 0)));
    EXPECT_EQ(data.Read("pkgs/a"), "a v2");

    extractor->content = Extractor::Content::All;
    Extract();
    EXPECT_EQ(data.Read("pkgs/a"), "a v4000000000");
    EXPECT_EQ(data.Read("pkgs/b"), "b v2");
}

TEST_F(ExtractorTest, OnlyDbRecordsEverythingAndCopiesNothing) {
    Ship("a");
    extractor->content = Extractor::Content::OnlyDb;
    Extract();
    EXPECT_THAT(Recorded(), ElementsAre("a"));
    EXPECT_FALSE(base::FileExists(data / "pkgs/a"));
}

TEST_F(ExtractorTest, ARunFromTheAppPackageResumesAtItsLastSave) {
    for (int i = 1; i <= 250; ++i) Ship(std::to_string(i));
    List("missing");
    PackApp();
    extractor->onProgressChanged = [this](int current, int) {
        // Destroys the extractor from inside its own callback, in the middle of a run.
        if (current == 130) engine::DestroyImmediate(&extractor->Owner());
    };
    extractor->Extract();
    // The second call is refused with a message and leaves the first run going.
    extractor->Extract();
    EXPECT_THAT(messages, ElementsAre(HasSubstr("already running")));
    RunUntil([this] { return !extractor; });
    Settle();
    EXPECT_EQ(completions, 0);
    // 130 files were reported, but the last save of the record held 100. The rest must be copied
    // again.
    EXPECT_EQ(Recorded().size(), 100u);

    MakeExtractor();
    extractor->platform = Extractor::Platform::Android;
    Extract();
    // 251 files are listed and 100 recorded, which leaves 151. The missing file counts as progress
    // but is not recorded, hence 250 entries below.
    EXPECT_THAT(progress.back(), Pair(151, 151));
    EXPECT_EQ(Recorded().size(), 250u);
    EXPECT_EQ(data.Read("pkgs/250"), "250 v1");
    EXPECT_THAT(messages, ElementsAre(EndsWith("/missing not exist")));
    EXPECT_FALSE(base::FileExists(data / "pkgs/missing"));
}

TEST_F(ExtractorTest, FilesThatCannotBePlacedAreReportedAndNotRecorded) {
    // This name leads out of the destination folder. The next one needs a subfolder, which the
    // extractor does not create.
    Ship("../escape");
    Ship("sub/file");
    Ship("good");
    List("missing");
    Extract();
    EXPECT_THAT(messages, ElementsAre(HasSubstr("../escape"), HasSubstr("sub/file"), HasSubstr("missing")));
    EXPECT_THAT(Recorded(), ElementsAre("good"));
    EXPECT_FALSE(base::FileExists(data / "escape"));
    EXPECT_FALSE(base::FolderExists(data / "pkgs/sub"));
}

TEST_F(ExtractorTest, BadDatabasesAndAFullDiskStillComplete) {
    Extract();
    EXPECT_THAT(messages, ElementsAre(EndsWith("/db not exist"), "server version file not exist"));

    WriteBuiltIn("db", "<html>");
    Extract();
    EXPECT_THAT(messages, ElementsAre(EndsWith("db is damaged")));

    Ship("a");
    // A damaged record is reported and the run goes on with a new one: the last expectation finds
    // "a", which no later run could have saved.
    data.Write("pkgs/tmp", "<html>");
    Extract();
    EXPECT_THAT(messages, ElementsAre(EndsWith("tmp is damaged")));

    Ship("b");
    support::FileFaults faults;
    // Fails every operation on the record and no other path, so "b" cannot be recorded and yet the
    // run completes.
    faults.FailWhen([](base::FileOperation, const std::string& path) { return path.ends_with("pkgs/tmp"); });
    Extract();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_THAT(Recorded(), ElementsAre("a"));
}

}  // namespace
}  // namespace lumbra
