#include <csignal>
#include <list>
#include <random>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "base/crypto/digest.h"
#include "base/files/files.h"
#include "base/json.h"
#include "base/text/format.h"
#include "base/text/parse.h"
#include "base/text/strings.h"
#include "patch/install/selection.h"
#include "patch/transfer/stream.h"
#include "support/system/system_test.h"

namespace {

using lumbra::PatchDownloader::FormatAnalysisFileSize;
using lumbra::PatchDownloader::IsPartialFile;
using lumbra::PatchDownloader::PartialPathOf;
using lumbra::PatchDownloader::ResourceInfo;
using lumbra::PatchDownloader::StreamTarget;
using support::Outcome;
using support::Reply;
using support::SeenRequest;
using support::TestServer;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Not;

constexpr const char* kManifest = "patch_assets_Manifest.yaml";
constexpr const char* kLocalManifest = "bundles/local_patch_assets_Manifest.yaml";

class Faults : public support::SystemTest {
protected:
    void TearDown() override { EXPECT_TRUE(builtin.Contents() == _builtinBefore); }

    static std::string OnSite(int version, const std::string& name) {
        return base::Concat("cdn/Linux/Patches/", version, "/", name);
    }

    /// Puts a version in place without the time that a run takes.
    void Install(int version) const {
        for (const auto& [name, bytes] : Published(version)) data.Write("bundles/" + name, bytes);
        const std::string manifest = site.Read(OnSite(version, kManifest));
        data.Write(kLocalManifest, manifest);
        data.Write(base::Concat("bundles/", kManifest), manifest);
    }

    /// Starts an update to the version with every request for a file of `held` left hanging, and kills the player the
    /// moment that the files of `whole` are whole on disk.
    void KillOnceWhole(int version, const std::vector<std::string>& whole, const Files& target,
                       const std::vector<std::string>& held) {
        const std::string folder = base::Concat("/Patches/", version, "/");
        server.Tamper([folder, held](const SeenRequest& request, Reply& reply) {
            const std::string name = request.path.substr(request.path.rfind(folder) + folder.size());
            if (base::Contains(request.path, folder) && std::ranges::count(held, name) > 0) reply.stall = true;
        });
        SetRemoteSetting("resv", version);
        support::Program player(PlayerCommand({"--answer", "confirm", "--until", "Ready"}));
        EXPECT_TRUE(player.WaitUntil([&] {
            return std::ranges::all_of(whole, [&](const std::string& name) {
                return base::TryReadFile(data / ("bundles/" + name)) == target.at(name);
            });
        }));
        player.Signal(SIGKILL);
        EXPECT_EQ(player.Wait().exitCode, 128 + SIGKILL);
        server.Tamper(nullptr);
        server.Release();
    }

    /// The player offered a retry, and quit when that was declined.
    static void ExpectNoGame(const Outcome& outcome) {
        EXPECT_EQ(outcome.exitCode, 1) << outcome.errors;
        EXPECT_THAT(outcome.output, AllOf(HasSubstr("[Retry]\nanswer: close\n"), Not(HasSubstr("scene: Ready"))));
    }

private:
    const Files _builtinBefore = builtin.Contents();
};

/// Counts what happens to the files of a folder. As a clock for a kill, it runs as fast as the player does.
class FolderWatch {
public:
    explicit FolderWatch(const std::string& folder) : _watch(inotify_init1(IN_CLOEXEC)) {
        EXPECT_GE(inotify_add_watch(_watch, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_DELETE), 0);
    }
    FolderWatch(const FolderWatch&) = delete;
    ~FolderWatch() { close(_watch); }

    /// True the moment that there have been so many changes, false when the folder stays quiet for a while.
    bool AwaitChanges(unsigned count) {
        pollfd ready{_watch, POLLIN};
        while (_changes < count && poll(&ready, 1, 100) > 0) {
            alignas(inotify_event) char events[4096];
            const ssize_t size = read(_watch, events, sizeof events);
            for (ssize_t at = 0; at < size; ++_changes) {
                at += sizeof(inotify_event) + reinterpret_cast<const inotify_event*>(events + at)->len;
            }
        }
        return _changes >= count;
    }

private:
    int _watch;
    unsigned _changes = 0;
};

class Kills : public Faults, public testing::WithParamInterface<int> {
protected:
    void KillAfter(unsigned changes, int target) {
        FolderWatch watch(data / "bundles");
        support::Program player(PlayerCommand({"--answer", "confirm", "--until", "Ready"}));
        if (player.WaitUntil([&] { return watch.AwaitChanges(changes); })) player.Signal(SIGKILL);
        const Outcome outcome = player.Wait();
        if (outcome.exitCode != 128 + SIGKILL) {
            EXPECT_TRUE(ReachedGame(outcome, target));
        } else if (base::Contains(outcome.output, "scene: Ready")) {
            EXPECT_TRUE(Installed() == Published(target));
        }
    }

    void ExpectWholeFiles() const {
        Files first = Published(1), second = Published(2);
        for (const auto& [name, bytes] : Installed()) {
            if (second.contains(name)) EXPECT_TRUE(bytes == first[name] || bytes == second[name]) << name;
        }
    }
};

// The scheduler moves the moments a little from run to run. What is expected holds for every moment.
TEST_P(Kills, LeaveWholeFilesAndASetThatTheNextStartCompletes) {
    // A little more than an update of the sample makes.
    constexpr unsigned kChanges = 20;
    std::mt19937 random(GetParam());
    int target = 1 + GetParam() % 2;
    Install(3 - target);
    for (int round = 0; round < 2; ++round) {
        const unsigned changes = 1 + random() % kChanges;
        SCOPED_TRACE(base::Format("on the way to {0}, after {1} changes", target, changes));
        SetRemoteSetting("resv", target);
        KillAfter(changes, target);
        ExpectWholeFiles();
        if (random() % 3 != 0) target = 3 - target;
    }
    SetRemoteSetting("resv", target);
    EXPECT_TRUE(ReachedGame(Play("confirm"), target));
}

INSTANTIATE_TEST_SUITE_P(Faults, Kills, testing::Range(0, 4));

/// A mirror of every bad kind, and version 1 to update.
class BadMirrors : public Faults {
protected:
    BadMirrors() {
        Install(1);
        _untrusted.ServeFolder(site.Path());
        urls = {_refusing.Url("/cdn"), _untrusted.Url("/cdn")};
        Add([](auto&, Reply& reply) { reply.resetAfter = reply.body.size() / 2; });
        Add([](auto&, Reply& reply) { reply.cutAfter = reply.body.size() / 2; });
        Add([](auto&, Reply& reply) { std::ranges::reverse(reply.body); });
        Add([](auto&, Reply& reply) { reply.body = "<html><body>Sign in to use this network</body></html>"; });
        Add([](const SeenRequest& request, Reply& reply) { reply = Reply::Redirect(request.target); });
        // To the very file that was asked for, so that nothing but the scheme is wrong.
        Add([this](const SeenRequest& request, Reply& reply) {
            reply = Reply::Redirect("file://" + site.Path() + request.path);
        });
    }

    void Add(const std::function<void(const SeenRequest&, Reply&)>& spoil) {
        TestServer& mirror = mirrors.emplace_back();
        mirror.ServeFolder(site.Path());
        mirror.Tamper([spoil](const SeenRequest& request, Reply& reply) {
            if (reply.status == 200) spoil(request, reply);
        });
        urls.push_back(mirror.Url("/cdn"));
    }

    std::list<TestServer> mirrors;
    std::vector<std::string> urls;

private:
    support::RefusingPort _refusing;
    TestServer _untrusted{TestServer::Certificate::Untrusted};
};

TEST_F(BadMirrors, GiveNoManifest) {
    Add([](auto&, Reply& reply) { reply.stallAfter = reply.body.size() / 2; });
    SetRemoteSetting("cdn", urls);
    const auto before = data.Contents();
    const Outcome outcome = Play();
    ExpectNoGame(outcome);
    EXPECT_THAT(outcome.output, Not(HasSubstr("[Confirm]")));
    EXPECT_EQ(data.Read(kLocalManifest), before.at(kLocalManifest));
    for (const TestServer& mirror : mirrors)
        EXPECT_GT(mirror.RequestCount("/" + OnSite(2, kManifest)), 0) << mirror.Url();
}

TEST_F(BadMirrors, ChangeNoFileAndGiveWayToASoundOne) {
    urls.push_back(server.Url("/cdn"));
    SetRemoteSetting("cdn", urls);
    server.Tamper([](const SeenRequest& request, Reply& reply) {
        if (request.path.starts_with("/cdn") && !request.path.ends_with(kManifest)) reply = {.status = 503};
    });
    ExpectNoGame(Play("confirm"));
    Files installed = Installed();
    installed.erase("download_pending.yaml");
    // A mirror that breaks off after half a file and one that cuts the rest short may together bring it whole.
    const Files first = Published(1), second = Published(2);
    const auto isWhole = [](const Files& version, const std::string& name, const std::string& bytes) {
        return version.contains(name) && version.at(name) == bytes;
    };
    for (const auto& [name, bytes] : installed) {
        EXPECT_TRUE(isWhole(first, name, bytes) || isWhole(second, name, bytes)) << name;
    }
    for (const auto& [name, bytes] : first) EXPECT_TRUE(installed.contains(name)) << name;
    for (const TestServer& mirror : mirrors)
        EXPECT_GT(mirror.RequestCount("/" + OnSite(2, "bundles")), 0) << mirror.Url();

    server.Tamper(nullptr);
    EXPECT_TRUE(ReachedGame(Play("confirm"), 2));
}

TEST_F(Faults, AChangedModuleIsRefusedThoughItsManifestVouchesForIt) {
    const Files files = Published(2);
    const auto isModule = [&](const auto& file) { return files.contains(file.first + ".sig"); };
    const auto& [name, sound] = *std::ranges::find_if(files, isModule);
    std::string changed = sound;
    changed[changed.size() / 2] ^= 1;
    server.Tamper([sound, changed](const SeenRequest&, Reply& reply) {
        reply.body = reply.body == sound ? changed : reply.body;
        reply.body = base::Replace(reply.body, base::Md5Hex(sound), base::Md5Hex(changed));
    });
    const Outcome outcome = Play("confirm");
    // The same bytes would be refused again: the next start fetches the module anew.
    EXPECT_EQ(outcome.exitCode, 1) << outcome.errors;
    EXPECT_THAT(outcome.output, HasSubstr("Its signature is not valid for patch version 2. It was not made for that "
                                          "version with the private key of the build's modules.publicKey, or the file "
                                          "was changed since. [Quit]\n"));
    EXPECT_THAT(outcome.errors, HasSubstr(name + ": Its signature is not valid for patch version 2."));

    server.Tamper(nullptr);
    EXPECT_TRUE(ReachedGame(Play("confirm"), 2));
    EXPECT_THAT(Fetched(), testing::Contains(name));
}

TEST_F(Faults, ATornPendingRecordMeansOneCheckOfEveryDigest) {
    Install(2);
    // Version 3 changes every file without changing its length, so that no size tells the two apart.
    Files third;
    std::string entries;
    for (auto [name, bytes] : Published(2)) {
        bytes[bytes.size() / 2] ^= 1;
        site.Write(OnSite(3, name), bytes);
        // In reverse, so that the last name is the first of a queue and waits behind no held file.
        entries.insert(0, base::Format("- name: {0}\n  length: {1}\n  patchVer: 3\n  hash: {2}\n", name, bytes.size(),
                                       base::Md5Hex(bytes)));
        third[name] = bytes;
    }
    site.Write(OnSite(3, kManifest), "PatchVer: 3\nAssets:\n" + entries);
    // The record lists its names in order, so the last is among those that the cut below loses.
    const std::string last = third.rbegin()->first;
    std::vector<std::string> others;
    for (const auto& [name, bytes] : third) {
        if (name != last) others.push_back(name);
    }
    KillOnceWhole(3, {last}, third, others);
    const std::string pending = data.Read("bundles/download_pending.yaml");
    data.Write("bundles/download_pending.yaml", pending.substr(0, pending.size() / 2));

    SetRemoteSetting("resv", 2);
    EXPECT_TRUE(ReachedGame(Play("confirm"), 2));
    EXPECT_THAT(Fetched(), testing::ElementsAre(last));
    EXPECT_THAT(PrintedLog(),
                HasSubstr(base::Format("待更新记录已损坏，按摘要校验全部 {0} 个已安装文件", third.size())));
    // Once: the next start trusts the sizes again.
    EXPECT_TRUE(ReachedGame(Play(), 2));
    EXPECT_THAT(server.Paths(), Each(Not(testing::StartsWith("/cdn"))));
}

TEST_F(Faults, AKillCostsOnlyTheFilesThatWereNotYetWhole) {
    Install(1);
    const Files first = Published(1), second = Published(2);
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : second) {
        if (!first.contains(name) || first.at(name) != bytes) changed.push_back(name);
    }
    // One a queue, so that no file waits behind a held one.
    ASSERT_GE(changed.size(), 4u);
    ASSERT_LE(changed.size(), 10u);
    // Half of them arrive, and the player is killed once they are all in place.
    const std::vector<std::string> arrived(changed.begin(), changed.begin() + changed.size() / 2);
    const std::vector<std::string> held(changed.begin() + changed.size() / 2, changed.end());
    KillOnceWhole(2, arrived, second, held);

    const Outcome outcome = Play("confirm");
    EXPECT_TRUE(ReachedGame(outcome, 2));
    EXPECT_THAT(Fetched(), ElementsAreArray(held));
    int64_t remaining = 0;
    for (const std::string& name : held) remaining += static_cast<int64_t>(second.at(name).size());
    EXPECT_THAT(outcome.output, HasSubstr("Download size: " + FormatAnalysisFileSize(remaining) + " [Confirm]"));
}

/// A mirror that serves version 1's release as version 3: as it stands, or with every entry made version 3's so that
/// all of it is fetched again. Its modules are signed for version 1 alone, so they never run as version 3's. A proper
/// version 3 runs, and so does the way back down to version 1.
TEST_F(Faults, AnOlderReleaseServedAsTheNextVersionIsRefusedAndAProperDowngradeRuns) {
    ASSERT_TRUE(ReachedGame(Play("confirm"), 2));
    const std::string older = site.Read(OnSite(1, kManifest));
    const std::pair<const char*, std::string> manifests[] = {
        {"as it stands", base::Replace(older, "PatchVer: 1", "PatchVer: 3")},
        {"raised to 3",
         base::Replace(base::Replace(older, "PatchVer: 1", "PatchVer: 3"), "patchVer: 1", "patchVer: 3")},
    };
    for (const auto& [name, manifest] : manifests) {
        SCOPED_TRACE(name);
        base::DeleteFolder(site / OnSite(3, ""));
        for (const auto& [file, bytes] : Published(1)) site.Write(OnSite(3, file), bytes);
        site.Write(OnSite(3, kManifest), manifest);
        SetRemoteSetting("resv", 3);
        const Outcome outcome = Play("confirm");
        // Fetched again, the same bytes would be refused again, so no retry is offered.
        EXPECT_EQ(outcome.exitCode, 1) << outcome.errors;
        EXPECT_THAT(outcome.output, AllOf(HasSubstr("[Quit]\nanswer: close\n"), Not(HasSubstr("scene: Ready"))));
        EXPECT_THAT(outcome.errors, HasSubstr("Its signature is not valid for patch version 3."));
    }

    // The same files, released as version 3 and signed for it.
    base::DeleteFolder(site / OnSite(3, ""));
    for (const auto& [file, bytes] : Published(2)) site.Write(OnSite(3, file), bytes);
    site.Write(OnSite(3, kManifest), base::Replace(site.Read(OnSite(2, kManifest)), "PatchVer: 2", "PatchVer: 3"));
    SignModules(3);
    const Outcome proper = Play("confirm");
    EXPECT_EQ(proper.exitCode, 0) << proper.errors;
    EXPECT_THAT(proper.output, HasSubstr("sample game ready: patch 2"));  // The game's files tell their version.
    EXPECT_TRUE(Installed() == Published(3));

    SetRemoteSetting("resv", 1);
    EXPECT_TRUE(ReachedGame(Play("confirm"), 1));
}

struct Harm {
    const char* name;
    /// A bundle path; the index of all bundles is "bundles".
    const char* bundle;
    void (*spoil)(std::string& bytes);
    /// The start that reaches the game.
    int healingStart;
};

void PrintTo(const Harm& harm, std::ostream* out) { *out << harm.name; }

class HarmedBundles : public Faults, public testing::WithParamInterface<Harm> {};

TEST_P(HarmedBundles, AreWholeAgainWithinTwoStarts) {
    const Harm& harm = GetParam();
    ASSERT_TRUE(ReachedGame(Play("confirm"), 2));
    const std::string name = harm.bundle == std::string("bundles") ? harm.bundle : base::Md5Hex(harm.bundle);
    std::string bytes = data.Read("bundles/" + name);
    harm.spoil(bytes);
    bytes.empty() ? base::DeleteFile(data / ("bundles/" + name)) : (void)data.Write("bundles/" + name, bytes);

    // A retry is offered where the hand-over meets the damage, before the game's code is loaded.
    Outcome outcome = Play("confirm,confirm");
    EXPECT_EQ(base::Contains(outcome.output, "sample game ready"), harm.healingStart == 1) << outcome.output;
    if (harm.healingStart == 2) outcome = Play("confirm");
    EXPECT_TRUE(ReachedGame(outcome, 2));
    EXPECT_THAT(Fetched(), testing::ElementsAre(name));
    EXPECT_TRUE(ReachedGame(Play(), 2));
}

void Delete(std::string& bytes) { bytes.clear(); }
void Cut(std::string& bytes) { bytes.resize(1000); }
void Overwrite(std::string& bytes) {
    std::mt19937 random(19);
    for (char& byte : bytes) byte = static_cast<char>(random());
}

constexpr const char* kScreens = "assets/assetpack/base/foldergameui/screens";

INSTANTIATE_TEST_SUITE_P(Faults, HarmedBundles,
                         testing::Values(Harm{"Deleted", kScreens, Delete, 1}, Harm{"Cut", kScreens, Cut, 1},
                                         Harm{"Overwritten", kScreens, Overwrite, 2},
                                         Harm{"OverwrittenIndex", "bundles", Overwrite, 1}));

struct Resumption {
    const char* name;
    /// What the mirror does to the rest of the large file after the kill.
    void (*spoil)(const SeenRequest& request, Reply& reply);
    /// The version that the next start installs.
    int target;
};

/// Versions above the site's, each with a large file of its own, which a kill cuts at 60 %.
class Resumes : public Faults, public testing::WithParamInterface<Resumption> {
protected:
    static constexpr size_t kLarge = 8 << 20;
    static constexpr size_t kCut = kLarge * 6 / 10;

    Resumes() {
        std::mt19937 random(7);
        for (const int version : {3, 4}) {
            _large[version].resize(kLarge);
            for (char& byte : _large[version]) byte = static_cast<char>(random());
            Publish(version);
        }
    }

    void Publish(int version) const {
        for (const auto& [name, bytes] : Published(2)) site.Write(OnSite(version, name), bytes);
        const std::string& large = _large.at(version);
        site.Write(OnSite(version, "large"), large);
        const std::string manifest =
            base::Replace(site.Read(OnSite(2, kManifest)), "PatchVer: 2", base::Concat("PatchVer: ", version));
        site.Write(OnSite(version, kManifest),
                   base::Format("{0}- name: large\n  length: {1}\n  patchVer: {2}\n  hash: {3}\n", manifest,
                                large.size(), version, base::Md5Hex(large)));
        SignModules(version);
    }

    /// Kills the player once the large file of the version has come to the cut.
    void KillAtTheCut(int version) {
        server.Tamper([](const SeenRequest& request, Reply& reply) {
            if (request.path.ends_with("/large")) reply.stallAfter = kCut;
        });
        const ResourceInfo entry{
            .name = "large", .length = kLarge, .hash = base::Md5Hex(_large.at(version)), .patchVer = version};
        const std::string kept = PartialPathOf(StreamTarget::Of(entry, data / "bundles/large"));
        support::Program player(PlayerCommand({"--answer", "confirm", "--until", "Ready"}));
        ASSERT_TRUE(player.WaitUntil([&] { return base::FileSize(kept) == static_cast<int64_t>(kCut); }));
        player.Signal(SIGKILL);
        EXPECT_EQ(player.Wait().exitCode, 128 + SIGKILL);
        server.Release();
        server.Hold();
    }

    /// Where the request for the large file asked to begin.
    [[nodiscard]] std::optional<size_t> AskedFrom() const {
        for (const SeenRequest& request : server.Requests()) {
            if (!request.path.ends_with("/large")) continue;
            const std::string range = request.Header("Range").value_or("");
            if (!range.starts_with("bytes=")) return std::nullopt;
            return base::TryParse<size_t>(range.substr(6, range.find('-') - 6));
        }
        return std::nullopt;
    }

private:
    std::map<int, std::string> _large;
};

TEST_P(Resumes, AKillCostsOnlyWhatHadNotArrived) {
    const Resumption& resumption = GetParam();
    SetRemoteSetting("resv", 3);
    KillAtTheCut(3);

    server.Tamper(resumption.spoil);
    SetRemoteSetting("resv", resumption.target);
    const Outcome outcome = Play("confirm");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output << outcome.errors;
    EXPECT_THAT(outcome.output, HasSubstr("sample game ready"));
    EXPECT_TRUE(Installed() == Published(resumption.target));
    EXPECT_EQ(AskedFrom(), resumption.target == 3 ? std::optional(kCut) : std::nullopt);
    for (const std::string& path : base::ListFiles(data / "bundles", base::Depth::Recursive)) {
        EXPECT_FALSE(IsPartialFile(path)) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, Resumes,
                         testing::Values(Resumption{"FromTheSameMirror", [](auto&, auto&) {}, 3},
                                         Resumption{"FromOneThatIgnoresTheRange",
                                                    [](auto&, Reply& reply) { reply.ignoreRange = true; }, 3},
                                         Resumption{"FromOneThatRefusesTheRange",
                                                    [](const SeenRequest& request, Reply& reply) {
                                                        if (request.Header("Range")) reply = {.status = 416};
                                                    },
                                                    3},
                                         Resumption{"IntoTheNextVersion", [](auto&, auto&) {}, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Damage {
    const char* name;
    std::string (*spoil)(const std::string& manifest);
    int installed;
    int target;
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedRecords : public Faults, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedRecords, CostOnlyAFetch) {
    const Damage& damage = GetParam();
    Install(damage.installed);
    const std::string bytes = damage.spoil(data.Read(kLocalManifest));
    for (const char* record : {kLocalManifest, "bundles/download_progress.json", "preferences.json"}) {
        data.Write(record, bytes);
    }
    SetRemoteSetting("resv", damage.target);
    EXPECT_TRUE(ReachedGame(Play("confirm"), damage.target));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedRecords,
    testing::Values(Damage{"Empty", [](const std::string&) { return std::string(); }, 2, 1},
                    Damage{"CutShort", [](const std::string& manifest) { return manifest.substr(0, 150); }, 2, 1},
                    Damage{"Noise", [](const std::string&) { return std::string("\xFF{\0[", 4); }, 1, 2}));

}  // namespace
