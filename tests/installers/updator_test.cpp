/*
 * Follows a package update from the check to the saved record, against a mirror that serves a
 * database and the files it names. Check publishes the database and starts an updater, and Run
 * waits until a dialog appears or a progress report says that all is done. The text of that
 * dialog, or "done", tells a test where the update stopped, and Confirm goes on from there. The
 * paths requested from the mirror show what was fetched, and the local database shows what was
 * recorded.
 */
#include "installers/packages/updator.h"

#include <gmock/gmock.h>

#include "assets/localization/localized_assets.h"
#include "base/crypto/digest.h"
#include "base/files/files.h"
#include "engine/application.h"
#include "framework/events/event_center.h"
#include "installers/archive/zip_download_flag.h"
#include "installers/download_utility.h"
#include "installers/packages/hot_update_white_list.h"
#include "launcher/tables/download_event_definition.h"
#include "launcher/texts/download_language.h"
#include "support/base/file_faults.h"
#include "support/launcher/launcher_test.h"

namespace lumbra {
namespace {

using Framework::Vcs::Packages;
using testing::ElementsAre;
using Numbers = std::vector<int>;

// Keeps the remote database, the mirror and the progress reports together, so that tests can
// change the offer between runs.
class PackageUpdate : public support::LauncherTest {
protected:
    PackageUpdate() {
        runtimeConfiguration->dbFile = "db";
        // The number in the configuration becomes the folder of the database on the mirror, which
        // is why Check serves it at "/5/db".
        Bootstrap(R"({"resv": 5, "cdn": [")" + mirror.Url() + R"("]})");
        EventCenter::Observe(DownloadEventDefinition::UpdatorProgress,
                             Callback<void(const IntArray&)>(
                                 [this](const IntArray& args) { reports.emplace_back(args.begin(), args.end()); }));
    }

    ~PackageUpdate() override { ShutDown(); }

    // Adds the asset to the remote database and serves its bytes. The address holds the version
    // and the name but not the package, so the same name and version in two packages share one
    // address, and the later offer decides its bytes.
    void Offer(const std::string& package, const std::string& name, const std::string& bytes, uint32_t version = 1) {
        remote.Pkgs[package].Assets[name] = {
            .VersionCode = version, .Md5 = base::Md5Hex(bytes), .Size = static_cast<uint32_t>(bytes.size())};
        mirror.Serve(Format("/{0}/{1}", version, name), bytes);
    }

    /// Runs `step` until a dialog is asked for or the update has ended. Gives the dialog's text, or "done".
    std::string Run(const Callback<void()>& step) {
        dialogs.clear();
        reports.clear();
        mirror.ClearRecords();
        step();
        // The first two numbers of a report are the files done and the files in total. An update
        // with nothing to do reports zeros, which are equal as well and end the wait.
        RunUntil([this] { return !dialogs.empty() || (!reports.empty() && reports.back()[0] == reports.back()[1]); });
        return dialogs.empty() ? "done" : dialogs.back().description;
    }

    /// With a new updater that nobody holds.
    std::string Check(const std::optional<std::string>& database = std::nullopt) {
        mirror.Serve("/5/db", database.value_or(remote.ToByteArray()));
        return Run([this] {
            const auto made = std::make_shared<Updator>();
            // Only a weak reference is kept, so the updater has to keep itself alive while it
            // works and let go when it ends.
            updator = made;
            made->CheckUpdate();
        });
    }

    // Copies the callback first, because Run clears the dialogs that own it before it calls the
    // step.
    std::string Confirm() { return Run(Callback<void()>(dialogs.back().confirm)); }

    support::TestServer mirror;
    Packages remote;
    std::weak_ptr<Updator> updator;
    std::vector<Numbers> reports;
};

TEST_F(PackageUpdate, AsksThenFetchesOnlyWhatIsChangedOrMissing) {
    Offer("base", "a", "1");
    Offer("base", "sub/b", "22");
    Offer("dll", "game.dll", "333");
    ASSERT_EQ(Check(), "UpdateDesc");
    // A second check on the same updater must not add the sizes twice: 1, 2 and 3 bytes stay 6.
    ASSERT_EQ(Run([again = updator.lock()] { again->CheckUpdate(); }), "UpdateDesc");
    EXPECT_EQ(updator.lock()->totalBytes, 6);
    EXPECT_TRUE(updator.lock()->havaDll);

    ASSERT_EQ(Confirm(), "done");
    EXPECT_THAT(reports, ElementsAre(Numbers{1, 3}, Numbers{2, 3}, Numbers{3, 3}));
    EXPECT_EQ(data.Read("sub/b"), "22");
    EXPECT_EQ(DownloadUtility::LoadLocalDb(), remote);
    EXPECT_TRUE(updator.expired());

    // Nothing is left to fetch, so the update ends without a dialog and with a single report of
    // zeros.
    ASSERT_EQ(Check(), "done");
    EXPECT_THAT(reports, ElementsAre(Numbers{0, 0, 0}));
    EXPECT_TRUE(updator.expired());

    // With this set, the following checks download at once instead of asking first.
    zipDownloadStarted = true;
    Offer("base", "a", "newer", 2);
    ASSERT_EQ(Check(), "done");
    EXPECT_THAT(mirror.Paths(), ElementsAre("/5/db", "/2/a"));
    // The record still lists the file, but it is fetched again because it is gone from the disk.
    base::DeleteFile(data / "sub/b");
    ASSERT_EQ(Check(), "done");
    EXPECT_THAT(mirror.Paths(), ElementsAre("/5/db", "/1/sub/b"));
}

TEST_F(PackageUpdate, TheDialogGivesTheSizeInMegabytesBeyondThirtyTwoBits) {
    const auto text = std::make_shared<EasyLocalization::LocalizedText>();
    text->SetLocaleItems({{EasyLocalization::Language::English(), R"(Fetch\n{0})"}});
    DownloadLanguage::AddLanugageData("UpdateDesc", text);
    // Three files of 2000 MB are 6,291,456,000 bytes, beyond the 4,294,967,296 of 32 bits. With
    // the half megabyte below, the dialog has to say 6000.5. These three are not served, since the
    // test ends at the dialog.
    for (const char* name : {"a", "b", "c"}) remote.Pkgs["base"].Assets[name] = {.Size = 2000 * DownloadUtility::Mb};
    Offer("base", "half", std::string(DownloadUtility::Mb / 2, 'x'));
    EXPECT_EQ(Check(), "Fetch\n6000.5");
}

TEST_F(PackageUpdate, AFailedFileIsRetriedAndALaterRunResumes) {
    zipDownloadStarted = true;
    for (const char* name : {"a", "b", "c", "d", "e"}) Offer("base", name, name);
    // One file arrives with the wrong content and one not at all. Both have to lead to the failure
    // dialog without stopping the others.
    mirror.Serve("/1/d", "corrupt");
    mirror.Answer("/1/e", {.status = 503});
    ASSERT_EQ(Check(), "UpdateFailed");
    // Closing the failure dialog instead of confirming it asks the application to quit.
    dialogs.back().close();
    EXPECT_TRUE(engine::Application::IsQuitRequested());

    Offer("base", "d", "d");
    ASSERT_EQ(Check(), "UpdateFailed");
    // a, b and c were kept from the failed run, so a new updater asks only for the two that
    // failed.
    EXPECT_THAT(mirror.Paths(), ElementsAre("/5/db", "/1/d", "/1/e"));

    Offer("base", "e", "e");
    ASSERT_EQ(Confirm(), "done");
    // The same updater goes on with its count: d was the first of two, so the one report is 2 of
    // 2.
    EXPECT_THAT(reports, ElementsAre(Numbers{2, 2}));
    EXPECT_EQ(DownloadUtility::LoadLocalDb(), remote);
}

TEST_F(PackageUpdate, AFileOfTwoPackagesIsNotFetchedOnEveryRun) {
    zipDownloadStarted = true;
    Offer("one", "shared", "same");
    Offer("two", "shared", "same");
    // Both packages claim the same path on disk with different bytes, so only one of them can be
    // there in the end. The record has to match the remote database all the same, including the
    // file of no bytes.
    Offer("one", "disputed", "first");
    Offer("two", "disputed", "second", 2);
    Offer("two", "empty", "");
    ASSERT_EQ(Check(), "done");
    EXPECT_EQ(DownloadUtility::LoadLocalDb(), remote);
}

TEST_F(PackageUpdate, ADamagedOrHostileDatabaseEndsInTheRetryDialog) {
    zipDownloadStarted = true;
    // These names climb out of the data folder, with either kind of slash, or are absolute or
    // empty. One such name rejects the whole database, so not even the sound file next to it is
    // requested.
    for (const std::string& name : {std::string("../x"), std::string("a\\..\\..\\x"), builtin / "x", std::string()}) {
        remote = {};
        Offer("base", "sound", "1");
        Offer("base", name, "evil");
        EXPECT_EQ(Check(), "UpdateFailed") << name;
        EXPECT_THAT(mirror.Paths(), ElementsAre("/5/db"));
    }
    ASSERT_EQ(Check("<html>"), "UpdateFailed");

    remote = {};
    Offer("base", "sound", "1");
    // Replaces the unreadable database, which the retry has to request again.
    mirror.Serve("/5/db", remote.ToByteArray());
    // A damaged file left under this name must not keep the retry from finishing.
    data.Write("tmp", "\x0a\x7ftorn");
    ASSERT_EQ(Confirm(), "done");
    EXPECT_EQ(DownloadUtility::LoadLocalDb(), remote);
}

TEST_F(PackageUpdate, DoesNotEndUntilTheRecordIsSaved) {
    Offer("base", "a", "1");
    Offer("base", "b", "2");
    ASSERT_EQ(Check(), "UpdateDesc");
    {
        // The files can be written, but saving the record fails. That has to end in the failure
        // dialog, since the update would otherwise count as finished with nothing recorded.
        support::FileFaults faults(data / "tmp");
        faults.FailAll();
        ASSERT_EQ(Confirm(), "UpdateFailed");
    }
    ASSERT_EQ(Confirm(), "done");
    EXPECT_EQ(DownloadUtility::LoadLocalDb(), remote);
}

TEST_F(PackageUpdate, AnotherUpdateMethodCompletesAtOnce) {
    // Ends with a completed report and without any request, not even for the database.
    runtimeConfiguration->updateMethod = Game::RuntimeConfiguration::UpdateMethod::None;
    EXPECT_EQ(Check(), "done");
    EXPECT_EQ(mirror.RequestCount(), 0);
}

TEST_F(PackageUpdate, FilesOnTheSkipListAreNeverQueued) {
    // This hash is on the list without being added here, and the file is not served, so queueing
    // it would make the update fail.
    remote.Pkgs["base"].Assets["banned"] = {.Md5 = "7fdab1e8cc76eaee3a45afdc0328ceeb"};
    Offer("base", "added", "1");
    HotUpdateWhiteList::AddSkipFileMD5(base::Md5Hex("1"));
    HotUpdateWhiteList::AddSkipFileMD5("");
    EXPECT_EQ(HotUpdateWhiteList::GetSkipFileCount(), 3);
    EXPECT_EQ(Check(), "done");

    EXPECT_TRUE(HotUpdateWhiteList::RemoveSkipFileMD5(base::Md5Hex("1")));
    EXPECT_FALSE(HotUpdateWhiteList::RemoveSkipFileMD5(base::Md5Hex("1")));
    // Once its hash is off the list, the other file is offered again. The first one stays out.
    ASSERT_EQ(Check(), "UpdateDesc");
    ASSERT_EQ(Confirm(), "done");
    EXPECT_THAT(mirror.Paths(), ElementsAre("/1/added"));
}

}  // namespace
}  // namespace lumbra
