#include "base/files/files.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include "base/exception.h"
#include "base/text/format.h"
#include "framework/files/md5_helper.h"
#include "framework/files/unix_directory.h"
#include "framework/files/unix_file.h"
#include "framework/files/unix_path.h"
#include "support/base/temp_folder.h"
#include "support/engine/engine_test.h"

namespace lumbra {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Key;
using testing::Pair;
using testing::StartsWith;
using Files = support::EngineTest;

struct ProgressRecorder : IProgress {
    std::optional<Error> ShowProgress(const std::string&, const std::string&, float progress) override {
        calls.push_back(base::ToText(progress));
        return "ignored";
    }
    void ClearProgress() override { calls.emplace_back("clear"); }

    std::vector<std::string> calls;
};

TEST(SlashPaths, AreJoinedAndSplitAsPlainText) {
    const std::pair<std::vector<std::string>, std::string> joins[] = {
        {{"a", "/b"}, "/b"},    {{"a/", "b"}, "a/b"}, {{"", "a", "", "b"}, "a/b"},
        {{"a", "\\b"}, "a//b"}, {{"a", ""}, "a"},     {{"http://host/", "../x"}, "http://host/../x"}};
    for (const auto& [parts, joined] : joins) EXPECT_EQ(UnixPath::Combine(parts), joined);
    EXPECT_EQ(UnixPath::Combine("a", "b\\c", "d", "e"), "a/b/c/d/e");

    const std::pair<std::string_view, std::optional<std::string>> folders[] = {
        {"a/b/c", "a/b"}, {"/a", "/"}, {"a", ""}, {"a\\b/c", "a/b"}, {"/", std::nullopt}};
    for (const auto& [path, folder] : folders) EXPECT_EQ(UnixPath::GetDirectoryName(path), folder) << path;
}

TEST_F(Files, ListingAndDeletingGoByTheName) {
    for (const char* name : {"a.tmp", "b[1].TMP", "sub/c.tmp"}) data.Write(name, "");
    EXPECT_THAT(UnixDirectory::GetFiles(data.Path(), "?.tmp", SearchOption::AllDirectories),
                ElementsAre(data / "a.tmp", data / "sub/c.tmp"));
    EXPECT_THAT(UnixDirectory::GetFiles(data.Path(), "b[1]*"), ElementsAre(data / "b[1].TMP"));
    EXPECT_THROW((void)UnixDirectory::GetFiles(data / "missing"), base::IoError);

    UnixFile::DelectSuffixFile(data.Path(), ".tmp");
    EXPECT_THAT(data.Contents(), ElementsAre(Key("b[1].TMP")));
}

TEST_F(Files, CopyReplacesOnlyTheLeadingFolderAndItsCopiesCompareEqual) {
    ASSERT_EQ(chdir(data.Path().c_str()), 0);
    for (const char* name : {"a/data.bin", "a/more.bin", "a/sub/deep.bin"}) data.Write(name, name);
    ProgressRecorder progress;
    EXPECT_FALSE(UnixDirectory::Copy("a", "b/", &progress));
    EXPECT_THAT(progress.calls, ElementsAre("0.5", "1", "clear"));
    EXPECT_EQ(data.Read("b/data.bin"), "a/data.bin");

    const auto [files, error] = UnixDirectory::GetNewFiles("b", "a/");
    EXPECT_FALSE(error);
    EXPECT_THAT(files, ElementsAre(Pair("a/sub/deep.bin", "b/sub/deep.bin")));
    EXPECT_THAT(UnixDirectory::GetNewFiles("b", "a", [](auto& file) { return !file.ends_with(".bin"); }).first,
                IsEmpty());
    EXPECT_FALSE(UnixDirectory::CopyFiles(files));
    EXPECT_THAT(UnixDirectory::GetNewFiles("b", "a").first, IsEmpty());
}

TEST_F(Files, AFailedComparisonIsReportedThoughLaterOnesSucceed) {
    // Outside the data folder, where links are followed.
    const support::TempFolder elsewhere;
    elsewhere.Write("new/z", "fresh");
    base::CreateFolder(elsewhere / "old");
    // Both have the same length and time, and reading them fails whoever runs the test.
    for (const char* name : {"new/a", "old/a"}) ASSERT_EQ(symlink("/proc/self/mem", (elsewhere / name).c_str()), 0);

    const auto [files, error] = UnixDirectory::GetNewFiles(elsewhere / "old", elsewhere / "new");
    EXPECT_THAT(files, ElementsAre(Key(elsewhere / "new/z")));
    EXPECT_TRUE(error);
    EXPECT_EQ(TakeExceptions().size(), 1U);
}

TEST_F(Files, FailuresAreLoggedAndReturned) {
    const std::string source = data.Write("source", "new");
    // Inside the data folder a file where a folder belongs would be cleared away.
    const support::TempFolder elsewhere;
    const std::string taken = elsewhere.Write("taken", "old");
    ProgressRecorder progress;
    const std::pair<std::optional<Error>, const char*> failures[] = {
        {UnixFile::Copy(source, taken), "UnixFile::Copy] Exception!"},
        {UnixDirectory::CopyFiles({{source, taken + "/x"}}), "[UnixDirectory::CreateDirectoryNotExists] Exception!"},
        {UnixDirectory::CopyFiles({{data / "none", taken}}, &progress), "UnixDirectory::CopyFiles] Exception!"},
        {UnixDirectory::Copy(data / "none", data / "to"), "UnixDirectory::Copy] Exception!"},
        {UnixDirectory::GetNewFiles(data.Path(), data / "none").second, "[UnixDirectory::GetNewFiles] Exception!"}};
    for (const auto& [error, start] : failures) {
        EXPECT_THAT(error.value().Message(), StartsWith(start));
        EXPECT_TRUE(ConsoleHas(error->Message()));
    }
    EXPECT_EQ(TakeExceptions().size(), std::size(failures));
    EXPECT_THAT(progress.calls, ElementsAre("1", "clear"));
    EXPECT_EQ(elsewhere.Read("taken"), "old");

    EXPECT_FALSE(UnixFile::Copy(source, taken, true));
    EXPECT_EQ(elsewhere.Read("taken"), "new");
}

TEST_F(Files, DigestsOfTextsFilesAndFolders) {
    EXPECT_EQ(MD5Helper::FromString(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(MD5Helper::FromFile(data.Write("f/Ä/b", "abc")), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(MD5Helper::FromFile(data / "none"), data / "none");
    EXPECT_TRUE(ConsoleHas("MD5Helper.FromFile() error:"));

    data.Write("f/Z", "1");
    for (const char* name : {"f", "f/", "f//"}) {
        EXPECT_EQ(MD5Helper::FromFolder(data / name), MD5Helper::FromString("z1ä/babc")) << name;
    }
    EXPECT_THROW((void)MD5Helper::FromFolder(builtin.Path()), base::InvalidOperationError);
}

}  // namespace
}  // namespace lumbra
