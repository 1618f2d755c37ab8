/*
 * Tests the parts of the patcher that work on plain values and need neither a server nor a folder,
 * mostly as tables of input and expected result. The tests of the name list and of the progress
 * record belong together: JsonOf writes the JSON straight from a NameList, and its text is held
 * against ToJson of an ordinary record and read back with Parse. NameList copies share storage, so
 * these tests also check that copies stay independent, on one thread and on many.
 */
#include <limits>
#include <thread>

#include <gmock/gmock.h>

#include "base/exception.h"
#include "base/json.h"
#include "patch/flows/progress_reporter.h"
#include "patch/install/selection.h"
#include "patch/records/manifest_text.h"
#include "patch/records/progress_data.h"
#include "patch/transfer/download_service.h"

namespace lumbra::PatchDownloader {
namespace {

using Entries = std::vector<ResourceInfo>;
using Texts = std::vector<std::string>;

TEST(ManifestText, IsReadLineByLine) {
    // Mixes the three line ends, "\r\n", "\r" and "\n". The "length: 99" stands before the first
    // entry and belongs to none.
    const std::string text =
        "\xEF\xBB\xBFVersion: 3.0.1000\r\nlength: 99\rPatchVer: 7\n"
        "- name: a.bundle\n  length: +12\n  hash: AhashB hash:C\n  patchVer: 3\n  crc: 9\n  platform: Android\n"
        "\t- name: \"b\"\r  length: 12kb\r  patchVer: 4294967296\r  verRes: 5\r  hash: \"\"";
    // A sign is allowed in "+12", but "12kb" gives 0, and 4294967296 is 2^32 and does not fit the
    // version. Quotes stay part of the value, and a second "hash:" inside a hash is cut out, which
    // leaves "AhashB C".
    EXPECT_EQ(ParseManifestText(text), (Entries{{"a.bundle", 12, "AhashB C", 3, "9"}, {"\"b\"", 0, "\"\""}}));
    // The extended keys add the platform and take "verRes" as the version, here 5.
    EXPECT_EQ(ParseManifestText(text, ManifestKeys::Extended),
              (Entries{{"a.bundle", 12, "AhashB C", 3, "9", "Android"}, {"\"b\"", 0, "\"\"", 5}}));

    EXPECT_EQ(ParseManifestHeader(text), 7);
    // A header that is no number is passed over, and the search goes on to the next.
    EXPECT_EQ(ParseManifestHeader("PatchVer: x\n PatchVer: 8"), 8);
    EXPECT_EQ(ParseManifestHeader(std::string(9, '\n') + "PatchVer: 8"), 8);
    EXPECT_EQ(ParseManifestHeader(std::string(10, '\n') + "PatchVer: 8"), -1);
}

TEST(ManifestText, IsWrittenWithTheHighestVersionAsItsHeader) {
    EXPECT_EQ(ManifestText({}), "\xEF\xBB\xBFVersion: 3.0.1000\nPatchVer: 0\n\n");
    // The header is the highest version among the entries, 12, and the entries keep the order in
    // which they were given.
    EXPECT_EQ(ManifestText(Entries{{"b", 1, "H", 12, "C"}, {"a", 2, "", 5}}),
              "\xEF\xBB\xBFVersion: 3.0.1000\nPatchVer: 12\n\n"
              "- name: b\n  length: 1\n  hash: H\n  patchVer: 12\n  crc: C\n  platform: \n"
              "- name: a\n  length: 2\n  hash: \n  patchVer: 5\n  crc: \n  platform: \n");
}

TEST(ProgressData, KeepsItsKeyOrderAndRefusesWrongTypes) {
    const ProgressData data{Texts{"b", "a"}, 12, "Android", 99};
    EXPECT_EQ(data.ToJson(-1),
              R"({"completedFiles":["b","a"],"targetVersion":12,"platform":"Android","savedTimestamp":99})");
    EXPECT_EQ(ProgressData::Parse(data.ToJson()).completedFiles, data.completedFiles);
    // The file's text is written from the list of names by hand, as the JSON writer writes the record.
    for (const ProgressData& record :
         {data, ProgressData{Texts{}, 1, "", 0}, ProgressData{Texts{"x"}, -1, "a\"b", 0},
          ProgressData{Texts{"tab\there", "\\x", "\x01", "\xE4\xB8\xAD", "bad\xFF", ""}, 3, "\n", 0}}) {
        NameList names;
        for (const std::string& name : *record.completedFiles) names.Add(name);
        const std::string written = ProgressData::JsonOf(names, record.targetVersion, record.platform);
        ProgressData expected = record;
        // JsonOf sets the time of writing itself, so it is taken over from the written text before
        // the two are compared.
        expected.savedTimestamp = ProgressData::Parse(written).savedTimestamp;
        EXPECT_EQ(written, expected.ToJson()) << written;
    }
    EXPECT_TRUE(data.Matches(12, "Android"));
    EXPECT_FALSE(data.Matches(11, "Android"));
    EXPECT_FALSE(data.Matches(12, "android"));

    const ProgressData bare = ProgressData::Parse(R"({"other": 1})");
    EXPECT_FALSE(bare.completedFiles);
    // A field that is absent restricts nothing, so a record without version and platform matches
    // any target.
    EXPECT_TRUE(bare.Matches(5, "iOS"));
    // 4294967308 is 2^32 + 12. Cut to 32 bits it would pass as version 12, so it has to be
    // refused.
    for (const char* bad : {"", "[]", R"({"completedFiles": "a"})", R"({"completedFiles": [1]})", R"({"platform": 1})",
                            R"({"targetVersion": 4294967308})"}) {
        EXPECT_THROW(static_cast<void>(ProgressData::Parse(bad)), base::FormatError) << bad;
    }
}

TEST(NameSet, KeepsItsOrderAndItsCopiesApart) {
    Texts names;
    for (int i = 300; i > 0; --i) names.push_back(std::to_string(i));
    // Takes the place of "50" with characters that JSON must escape and some that it need not.
    names[250] = "\"quoted\"\t\xE4\xB8\xAD";
    NameSet set(names);
    const NameList copy = set.Names();
    // Already in the set, so it is not added a second time.
    set.Add("300");
    set.Add("new");
    // The names of three characters are "300" down to "100", which makes 201. "new" has three as
    // well and is spared by the condition.
    EXPECT_EQ(set.RemoveIf([](const std::string& name) { return name.size() == 3 && name != "new"; }), 201);

    // The copy was taken before the additions and the removal and must show neither.
    EXPECT_EQ(copy.ToVector(), names);
    // The progress file is written straight from the list, over the ends of its blocks; at the file's indent the full
    // blocks are copied as they were listed when they filled.
    const std::string written = ProgressData::JsonOf(copy, 4, "iOS");
    EXPECT_EQ(ProgressData::Parse(written).completedFiles, names);
    EXPECT_EQ(written, (ProgressData{names, 4, "iOS", ProgressData::Parse(written).savedTimestamp}.ToJson()));
    const std::string none = ProgressData::JsonOf(NameList(), 4, "iOS");
    EXPECT_EQ(none, (ProgressData{Texts{}, 4, "iOS", ProgressData::Parse(none).savedTimestamp}.ToJson()));
    names.erase(names.begin(), names.begin() + 201);
    names.push_back("new");
    EXPECT_EQ(set.Names().ToVector(), names);
    // The lookup has to follow the removal as well as the list does.
    EXPECT_FALSE(set.Contains("300"));

    // Copies share the block that fills, and one that goes on from a shared place takes nothing from the other.
    NameList first;
    first.Add("a");
    NameList second = first;
    first.Add("b");
    second.Add("c");
    NameList third = second;
    third.Add("d");
    EXPECT_EQ(first.ToVector(), (Texts{"a", "b"}));
    EXPECT_EQ(second.ToVector(), (Texts{"a", "c"}));
    EXPECT_EQ(third.ToVector(), (Texts{"a", "c", "d"}));
}

TEST(NameSet, CopiesGoOnAndAreWrittenOnOtherThreadsWhileTheListGrows) {
    // As the progress file is saved: the list goes on while copies of it are written on other threads, and some copies
    // go on there too, from the place where they were taken, in the block that the list is still filling.
    NameList list;
    Texts names;
    std::vector<std::thread> threads;
    // Sized before the first thread starts, because the threads hold references to its elements
    // and growth would move them. One thread starts at 7, 57, and so on up to 1957, which makes
    // 40.
    std::vector<std::string> failures(40);
    for (int i = 0; i < 2000; ++i) {
        names.push_back("set/" + std::to_string(i));
        list.Add(names.back());
        if (i % 50 != 7) continue;
        // The copy and the expected names are taken on this thread, before the next Add, so they
        // describe the same moment.
        threads.emplace_back([copy = list, expected = names, &failure = failures[threads.size()]]() mutable {
            if (ProgressData::Parse(ProgressData::JsonOf(copy, 4, "iOS")).completedFiles != expected)
                failure = "written";
            for (int k = 0; k < 300; ++k) {
                expected.push_back(std::to_string(k));
                copy.Add(expected.back());
            }
            if (copy.ToVector() != expected) failure = "gone on";
        });
    }
    // The failures are read only after all threads have ended, so the strings need no lock.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(list.ToVector(), names);
    for (const std::string& failure : failures) EXPECT_EQ(failure, "");
}

TEST(ResourceList, IsDealtByIndexAndSumsWithoutOverflow) {
    Entries entries(25);
    for (int i = 0; i < 25; ++i) entries[i].patchVer = i;
    // Entry i goes to queue i % 10: queue 0 gets 0, 10 and 20, and queue 9 gets 9 and 19.
    ResourceQueues queues(entries, 10);
    std::vector<int> dealt;
    for (const int queue : {0, 9}) {
        while (queues.HasNext(queue)) dealt.push_back(queues.Take(queue).patchVer);
    }
    EXPECT_THAT(dealt, testing::ElementsAre(0, 10, 20, 9, 19));

    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    // A negative length counts as 0, so -5 and 3 make 3, not -2.
    EXPECT_EQ(ResourceList(Entries{{"a", -5}, {"b", 3}}).TotalLength(), 3);
    // The sum stops at the largest value instead of wrapping round to a negative one.
    EXPECT_EQ(ResourceList(Entries{{"a", kMost}, {"b", 3}}).TotalLength(), kMost);
}

TEST(MirrorLayout, GivesTheCandidateUrls) {
    // Blanks and closing slashes are trimmed. A mirror that already ends in the platform, in
    // whatever case, does not get it twice and keeps its own spelling. "B/PATCH" with no platform
    // takes the version directly and gives a single URL. A blank mirror gives none, and the space
    // in the file's name is left as it is.
    const std::tuple<const char*, const char*, Texts> cases[] = {
        {" B// ", "Android", {"B/Android/Patches/12/a/b c", "B/Android/patch/12/a/b c"}},
        {"B/android", "Android", {"B/android/Patches/12/a/b c", "B/android/patch/12/a/b c"}},
        {"B/PATCH/", "", {"B/PATCH/12/a/b c"}},
        {"B/Patches", "iOS", {"B/Patches/iOS/Patches/12/a/b c", "B/Patches/iOS/patch/12/a/b c"}},
        {" ", "Android", {}}};
    for (const auto& [mirror, platform, urls] : cases) {
        EXPECT_EQ(DownloadService::BuildPatchFileUrls(mirror, platform, 12, "a/b c"), urls) << mirror;
    }

    // The scheme and host remain, in lower case. The path, query, user name, password and the
    // scheme's standard port go, while 8080 stays. Text that is no URL comes back unchanged.
    const std::pair<const char*, const char*> hosts[] = {{"https://A.example:443/x?y", "https://a.example"},
                                                         {"http://user:secret@[::1]:8080", "http://[::1]:8080"},
                                                         {"no url", "no url"}};
    for (const auto& [url, host] : hosts) EXPECT_EQ(ProgressReporter::ExtractBaseUrl(url), host);
}

TEST(Selection, ComparesVersionThenHashThenCrcAndLength) {
    // An older local version is out of date at once, as 2 against 3. With a hash on both sides the
    // hash decides without regard to case, so "AB" and "ab" agree although CRC and length differ.
    // If either hash is absent, CRC and length are compared: "1A" and "1a" agree at equal length.
    const std::tuple<ResourceInfo, ResourceInfo, bool> cases[] = {
        {{"", 1, "AB", 2}, {"", 1, "AB", 3}, false},         {{"", 1, "AB", 4, "1"}, {"", 2, "ab", 3, "2"}, true},
        {{"", 1, "AB", 3}, {"", 1, "AC", 3}, false},         {{"", 1, "", 3, "1A"}, {"", 1, "", 3, "1a"}, true},
        {{"", 1, "", 3, "1"}, {"", 1, "AB", 3, "2"}, false}, {{"", 1, "", 3}, {"", 2, "AB", 3, "2"}, false}};
    for (const auto& [local, remote, isUpToDate] : cases) {
        EXPECT_EQ(IsLocalResourceUpToDate(local, remote), isUpToDate) << local.hash << " " << remote.hash;
    }
    // The number behind the last dot counts, and text that is no number gives 0.
    const std::pair<const char*, int> versions[] = {{"3.0.1001", 1001}, {" +105 ", 105}, {"1.x", 0}, {"", 0}};
    for (const auto& [text, number] : versions) EXPECT_EQ(ParseVersionToInt(text), number) << text;
}

TEST(Sizes, AndSpeedsAreReported) {
    // 1152 / 1024 is exactly 1.125 and must be rounded up to 1.13; rounding halves to even would
    // give 1.12.
    const std::pair<int64_t, const char*> sizes[] = {
        {1023, "1023B"}, {1152, "1.13KB"}, {1 << 20, "1.00MB"}, {int64_t{3} << 29, "1.50GB"}};
    for (const auto& [bytes, text] : sizes) EXPECT_EQ(FormatAnalysisFileSize(bytes), text);

    SpeedMeter meter(2, 0.5f);
    // Closer than the interval of 0.5 seconds, so the sample is not taken.
    EXPECT_FALSE(meter.Sample(0.3f, 50));
    EXPECT_TRUE(meter.Sample(1, 100) && meter.Sample(2, 300) && meter.Sample(2.5f, 500));
    // The mean of the last two speeds: 200 bytes in 1 second and 200 in 0.5 seconds give (200 +
    // 400) / 2 = 300.
    EXPECT_EQ(meter.PerSecond(), 300);
}

}  // namespace
}  // namespace lumbra::PatchDownloader
