#include <chrono>
#include <csignal>
#include <deque>

#include <sys/stat.h>
#include <unistd.h>

#include "base/crypto/digest.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/text/format.h"
#include "base/text/strings.h"
#include "patch/transfer/stream.h"
#include "support/system/system_test.h"

namespace {

using lumbra::PatchDownloader::PartialPathOf;
using lumbra::PatchDownloader::ResourceInfo;
using lumbra::PatchDownloader::StreamTarget;
using support::Outcome;
using testing::HasSubstr;

constexpr const char* kScreens = "assets/assetpack/base/foldergameui/screens";

class HostileFiles;

/// Whether the player's own entry at the path is a folder: the bundles' and the daily log's.
bool IsFolderPlace(const std::string& path) {
    const std::string name = base::FileNameOf(path);
    return name == "bundles" || name == "log";
}

/// What a user or another program puts where one of the player's files belongs.
enum class Entry { LinkOutside, LinkToZero, Fifo, Folder };

struct Case {
    const char* name;
    /// The path in the data folder, as the fixture finds it.
    std::string (*where)(const HostileFiles& test);
    /// Planted before the first start, where the file is made; else once the game is installed.
    bool isBeforeInstall;
    Entry entry;
};

void PrintTo(const Case& hostile, std::ostream* out) { *out << hostile.name; }

class HostileFiles : public support::SystemTest, public testing::WithParamInterface<Case> {
public:
    [[nodiscard]] std::string InData(const std::string& name) const { return data / name; }

    /// The kept partial of the screens' bundle, whose name the manifest tells.
    [[nodiscard]] std::string KeptPartial() const {
        const std::string name = base::Md5Hex(kScreens);
        const std::string manifest = site.Read("cdn/Linux/Patches/2/patch_assets_Manifest.yaml");
        const std::string listed = manifest.substr(manifest.find("- name: " + name + "\n"));
        const auto member = [&](const std::string& key) {
            const size_t start = listed.find(key + ": ") + key.size() + 2;
            return listed.substr(start, listed.find('\n', start) - start);
        };
        const ResourceInfo entry{.name = name,
                                 .length = std::stoll(member("length")),
                                 .hash = member("hash"),
                                 .patchVer = std::stoi(member("patchVer"))};
        return PartialPathOf(StreamTarget::Of(entry, data / ("bundles/" + name)));
    }

    [[nodiscard]] std::string Module() const {
        for (const auto& [name, bytes] : Published(2)) {
            if (name.ends_with(".sig")) return data / ("bundles/" + name.substr(0, name.size() - 4));
        }
        return "";
    }

    [[nodiscard]] std::string DailyLog() const {
        const auto logs = base::ListFiles(data / "log");
        return logs.empty() ? "" : logs.front();
    }

protected:
    HostileFiles() {
        outside.Write("precious", "outside");
        outside.Write("folder/precious", "outside");
    }

    void TearDown() override {
        EXPECT_THAT(outside.Contents(), testing::ElementsAre(testing::Pair("folder/precious", "outside"),
                                                             testing::Pair("precious", "outside")));
    }

    void Plant(const std::string& path, Entry entry) const {
        base::CreateFolder(base::FolderOf(path));
        base::TryDeleteFile(path);
        base::DeleteFolder(path);
        switch (entry) {
            case Entry::LinkOutside: {
                ASSERT_EQ(symlink((outside / (IsFolderPlace(path) ? "folder" : "precious")).c_str(), path.c_str()), 0);
                break;
            }
            case Entry::LinkToZero: ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); break;
            case Entry::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
            case Entry::Folder:
                if (IsFolderPlace(path)) {
                    // `bundles` or `log` turned into a plain file.
                    base::WriteFile(path, "a file where the folder belongs");
                } else {
                    base::WriteFile(path + "/inside", "x");
                }
                break;
        }
    }

    /// A start that must end within its time, whatever stands in the data folder.
    Outcome PlayWithin(const std::string& answers) {
        using namespace std::chrono;
        server.ClearRecords();
        Arguments command = PlayerCommand({"--until", "Ready", "--answer", answers});
        support::Program player(command);
        const auto deadline = steady_clock::now() + seconds(60);
        const bool isOverdue = player.WaitUntil([&] { return steady_clock::now() > deadline; });
        EXPECT_FALSE(isOverdue) << "the start hung";
        if (isOverdue) player.Signal(SIGKILL);
        return player.Wait();
    }

    support::TempFolder outside;
};

TEST_P(HostileFiles, NeitherHoldTheStartNorLeadItOutsideAndHeal) {
    const Case& hostile = GetParam();
    if (!hostile.isBeforeInstall) ASSERT_TRUE(ReachedGame(PlayWithin("confirm"), 2));
    const std::string path = hostile.where(*this);
    ASSERT_FALSE(path.empty());
    Plant(path, hostile.entry);

    // A start that reports the game ready has every file whole; at worst one honest failure comes first.
    Outcome outcome = PlayWithin("confirm,confirm");
    const bool isReady = base::Contains(outcome.output, "sample game ready");
    if (isReady) EXPECT_TRUE(ReachedGame(outcome, 2));
    if (!isReady) outcome = PlayWithin("confirm");
    EXPECT_TRUE(ReachedGame(outcome, 2));
    struct stat status{};
    if (lstat(path.c_str(), &status) == 0) {
        EXPECT_TRUE(S_ISREG(status.st_mode) || (S_ISDIR(status.st_mode) && IsFolderPlace(path))) << path;
    }
    EXPECT_TRUE(ReachedGame(PlayWithin(""), 2));

    // The daily log says what stood there, so that a file fetched again has its reason. Not yet for the kept partial,
    // which the fetch replaces without a look, nor for the daily log itself, which a short start may first open as
    // it ends.
    if (std::string_view(hostile.name).starts_with("KeptPartial") && hostile.entry != Entry::Folder) return;
    if (std::string_view(hostile.name).starts_with("DailyLog")) return;
    const bool isPlainFile = IsFolderPlace(path) && hostile.entry == Entry::Folder;
    const char* found = isPlainFile                      ? "a file"
                        : hostile.entry == Entry::Fifo   ? "a FIFO"
                        : hostile.entry == Entry::Folder ? "a folder"
                                                         : "a link";
    const std::string logs = Log();
    EXPECT_THAT(logs, HasSubstr(base::Concat(found, " stood where ")));
    EXPECT_THAT(logs, HasSubstr(base::Concat("removed, so it counts as missing: ", path, "\"")));
}

std::string Installed(const HostileFiles& test) { return test.InData("bundles/" + base::Md5Hex(kScreens)); }
std::string Partial(const HostileFiles& test) { return test.KeptPartial(); }
std::string Module(const HostileFiles& test) { return test.Module(); }
std::string LocalManifest(const HostileFiles& test) { return test.InData("bundles/local_patch_assets_Manifest.yaml"); }
std::string Pending(const HostileFiles& test) { return test.InData("bundles/download_pending.yaml"); }
std::string Progress(const HostileFiles& test) { return test.InData("bundles/download_progress.json"); }
std::string Preferences(const HostileFiles& test) { return test.InData("preferences.json"); }
std::string DailyLog(const HostileFiles& test) { return test.DailyLog(); }
std::string Bundles(const HostileFiles& test) { return test.InData("bundles"); }
std::string LogFolder(const HostileFiles& test) { return test.InData("log"); }

std::vector<Case> AllCases() {
    const std::pair<const char*, Entry> entries[] = {{"LinkOutside", Entry::LinkOutside},
                                                     {"LinkToZero", Entry::LinkToZero},
                                                     {"Fifo", Entry::Fifo},
                                                     {"Folder", Entry::Folder}};
    const std::tuple<const char*, std::string (*)(const HostileFiles&), bool> files[] = {
        {"KeptPartial", Partial, true},          {"InstalledBundle", Installed, false}, {"Module", Module, false},
        {"LocalManifest", LocalManifest, false}, {"Pending", Pending, false},           {"Progress", Progress, true},
        {"Preferences", Preferences, false},     {"DailyLog", DailyLog, false},         {"Bundles", Bundles, false},
        {"LogFolder", LogFolder, false}};
    std::vector<Case> cases;
    static std::deque<std::string> names;
    for (const auto& [file, where, isBeforeInstall] : files) {
        for (const auto& [entryName, entry] : entries) {
            // `bundles` and `log` are folders: a plain file stands for the folder case, and /dev/zero adds nothing to a
            // link.
            const bool isFolder = where == Bundles || where == LogFolder;
            if (isFolder && entry == Entry::LinkToZero) continue;
            const bool isPlainFile = isFolder && entry == Entry::Folder;
            names.push_back(base::Concat(file, "As", isPlainFile ? "PlainFile" : entryName));
            cases.push_back({names.back().c_str(), where, isBeforeInstall, entry});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Faults, HostileFiles, testing::ValuesIn(AllCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
