#include <algorithm>
#include <atomic>
#include <thread>

#include <gmock/gmock.h>
#include <sys/stat.h>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/json.h"
#include "engine/scene/transform.h"
#include "framework/log/d.h"
#include "framework/log/log_entry.h"
#include "framework/log/rd.h"
#include "framework/log/zorv_debug.h"
#include "framework/log/zorv_log_writer.h"
#include "framework/log/zorv_logger_example.h"
#include "support/base/file_faults.h"
#include "support/framework/framework_test.h"

namespace lumbra {
namespace {

using engine::LogType;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;
using Logging = support::FrameworkTest;
using namespace std::string_view_literals;

std::vector<std::string> KeysOf(const base::Json& entry) {
    std::vector<std::string> keys;
    for (const auto& member : entry["properties"].items()) keys.push_back(member.key());
    return keys;
}

TEST(LogEntryText, AlignsKeysAndEscapesEverythingButPrintableAscii) {
    ZORVLogger::LogEntry entry("Test", base::DateTime(2024, 3, 9, 7, 5, 1, 42));
    entry.uuid = "id";
    entry
        .AddProperties({{"text", "\"\\\n\r\t\f\b\x01\x7F中😀\xFF"},
                        {"a", nullptr},
                        {"longest", std::vector{1.5, 1.0 / 0.0}},
                        {"map", LogProperties{{"k", true}}}})
        .AddProperty("a", std::optional<int>(-3));
    std::string text;
    entry.AppendJson(text);
    EXPECT_EQ(text, R"(
{
    "uuid" : "id",
    "time" : "2024-03-09 07:05:01.042",
    "event_name" : "Test",
    "properties" : {
        "text" : "\"\\\n\r\t\f\b\u0001\u007F\u4E2D\uD83D\uDE00\uFFFD",
        "a"    : -3,
        "longest" : [
            1.5,
            "Infinity"
        ],
        "map"     : {
            "k" : true
        }
    }
})");
}

TEST(LogEntryText, EscapesWhatNeedsItAtAnyPlaceOfALongText) {
    for (const std::string_view odd : {"\0"sv, "\x1F"sv, "\""sv, "\\"sv, "\x7F"sv, "中"sv, "😀"sv}) {
        for (size_t length = 1; length <= 20; ++length) {
            for (size_t at = 0; at < length; ++at) {
                std::string text(length, 'a');
                text.replace(at, 1, odd);
                ZORVLogger::LogEntry entry("Test");
                entry.AddProperties({{"text", text}});
                std::string json;
                entry.AppendJson(json);
                SCOPED_TRACE(testing::Message() << odd.size() << " bytes at " << at << " of " << length);
                EXPECT_TRUE(std::ranges::all_of(json, [](char c) { return c == '\n' || (c >= ' ' && c <= '~'); }));
                EXPECT_EQ(base::Json::parse(json)["properties"]["text"], text);
            }
        }
    }
    // Colons line up by UTF-16 units, as with ASCII keys, and long keys and deep members still line up.
    ZORVLogger::LogEntry entry("Test");
    entry.AddProperties({{"中😀", 1}, {"ab", 2}, {std::string(40, 'k'), 3}, {"c", 4}});
    std::string json;
    entry.AppendJson(json);
    EXPECT_THAT(json, HasSubstr("\"\\u4E2D\\uD83D\\uDE00\" : 1,\n        \"ab\"  : 2,\n"));
    EXPECT_THAT(json, HasSubstr("\"c\"" + std::string(40, ' ') + ": 4\n"));

    LogProperties nested{{"leaf", 1}};
    for (int depth = 0; depth < 8; ++depth) nested = LogProperties{{"inner", nested}};
    json.clear();
    ZORVLogger::LogEntry("Test").AddProperties({{"deep", nested}}).AppendJson(json);
    EXPECT_THAT(json, HasSubstr("\n" + std::string(44, ' ') + "\"leaf\" : 1\n" + std::string(40, ' ') + "}"));
}

TEST(LogEntryText, ATimeInTheSameSecondKeepsItsOwnMilliseconds) {
    using base::DateTime;
    for (const DateTime time :
         {DateTime(2024, 3, 9, 7, 5, 1, 42), DateTime(2024, 3, 9, 7, 5, 1, 999), DateTime(2024, 3, 9, 7, 5, 1, 7),
          DateTime(2024, 3, 9, 7, 5, 2, 0), DateTime(2024, 3, 9, 7, 5, 1, 500), DateTime(2025, 3, 9, 7, 5, 1, 500)}) {
        EXPECT_EQ(ZORVLogger::TimeTextOf(time), time.ToString(ZORVLogger::LogEntry::kTimeFormat));
    }
}

TEST_F(Logging, AFilteredCallCopiesNothingAndTheFirstThatPassesInitialises) {
    struct Costly {
        std::string ToString() const { throw std::logic_error("The value was read."); }
    };
    ZORVLog::SetLogLevel(LogLevel::Warning);
    ZORVLog::Info("Dropped", {{"value", Costly()}});
    ZORVDebug::Log(Costly());
    ZORVDebug::LogFormat("{0}", Costly());
    EXPECT_THAT(data.Contents(), IsEmpty());

    ZORVLog::Warning("First");
    ZORVLog::LogDebug("Second");
    ZORVLog::Initialize({}, LogLevel::Fatal);
    ZORVLog::LogDebug("Third");
    EXPECT_THAT(LogEvents(), ElementsAre("ZORVLog_Initialized", "First", "Second", "Third"));
    EXPECT_TRUE(ConsoleHas("[ZORVLog] Logger already initialized"));
}

TEST_F(Logging, StandardPropertiesComeFirstAndErrorsNameTheirCaller) {
    Step(3);
    const int line = __LINE__ + 1;
    ZORVDebug::LogErrorFormat("{0} failed", 7);
    ZORVLog::Info("Own", {{"x", 1}, {"log_level", "mine"}});
    std::thread([] { ZORVLog::Info("Worker"); }).join();

    const auto error = LogEntries("Debug.LogErrorFormat").at(0);
    EXPECT_THAT(KeysOf(error), ElementsAre("log_level", "session_id", "thread_id", "frame_count", "file", "method",
                                           "line", "message"));
    const base::Json expected = {{"log_level", "Error"},   {"thread_id", 1},       {"frame_count", 3},
                                 {"file", "log_test.cpp"}, {"method", "TestBody"}, {"line", line},
                                 {"message", "7 failed"}};
    for (const auto& member : expected.items()) EXPECT_EQ(error["properties"][member.key()], member.value());

    const auto own = LogEntries("Own").at(0);
    EXPECT_THAT(KeysOf(own), ElementsAre("log_level", "session_id", "thread_id", "frame_count", "x"));
    EXPECT_EQ(own["properties"]["log_level"], "mine");

    const auto worker = LogEntries("Worker").at(0);
    EXPECT_THAT(KeysOf(worker), ElementsAre("log_level", "session_id", "thread_id"));
    EXPECT_NE(worker["properties"]["thread_id"], 1);
}

TEST_F(Logging, TheConsoleShowsEachEntryAtItsSeverity) {
    ZORVLog::Initialize({}, LogLevel::Warning);
    ZORVLog::Warning("Bare");
    ZORVLog::Warning("Pairs", {{"a", true}, {"line", 9}, {"b", nullptr}, {"c", base::Json{1, 2}}});
    ZORVLog::Warning("NoText", {{"message", nullptr}});
    ZORVDebug::LogWarning(std::optional<int>(), services);
    ZORVDebug::Assert(true);
    ZORVDebug::Assert(false);
    ZORVDebug::LogException(base::IoError("broken"));
    ZORVLog::SetConsoleOutput(false);
    ZORVLog::Error("Silent");
    ZORVLog::SetFileOutput(false);
    ZORVLog::Error("Nowhere");

    EXPECT_EQ(ConsoleText(LogType::Warning), "[Bare]\n[Pairs] a=True, b=, c=[1,2]\nNoText\nnull\n");
    EXPECT_EQ(ConsoleText(LogType::Error), "Assertion failed\nbroken\n");
    EXPECT_EQ(LogEntries("Debug.LogWarning").at(0)["properties"]["context"], "DontDestroy");
    EXPECT_EQ(LogEntries("Exception").at(0)["properties"]["exception_type"], "base::IoError");
    EXPECT_EQ(LogEvents().back(), "Silent");
}

TEST_F(Logging, HeldConsoleLinesComeOutInOrderWithAnErrorATickOrTheEnd) {
    ZORVLog::Initialize();
    engine::Console::SetSink(nullptr);
    const std::pair<base::Callback<void()>, const char*> releases[] = {
        {[] { ZORVDebug::LogError("error"); }, "held\nerror\n"},
        {[] { Step(); }, "held\n"},
        {[&] { ShutDown(); }, "held\n[ZORVLog_Shutdown]"}};
    for (const auto& [release, expected] : releases) {
        testing::internal::CaptureStderr();
        ZORVDebug::Log("held");
        release();
        EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::StartsWith(expected));
    }
}

TEST_F(Logging, FlushingBesideManyThreadsKeepsEveryEntryOnceAndInOrder) {
    constexpr int kThreads = 8;
    constexpr int kEach = 1250;
    ZORVLog::SetConsoleOutput(false);
    std::atomic<int> running = kThreads;
    std::vector<std::jthread> threads;
    for (int who = 0; who < kThreads; ++who) {
        threads.emplace_back([&, who] {
            for (int n = 0; n < kEach; ++n) ZORVLog::Info("Tick", {{"who", who}, {"n", n}, {"text", "下载完成"}});
            --running;
        });
    }
    while (running > 0) ZORVLog::Flush();
    Step();
    ShutDown();

    std::vector<int> next(kThreads);
    for (const auto& entry : LogEntries("Tick")) {
        const auto& properties = entry["properties"];
        ASSERT_EQ(properties["n"], next.at(properties["who"])++);
        ASSERT_EQ(properties["text"], "下载完成");
    }
    EXPECT_THAT(next, testing::Each(kEach));
    EXPECT_EQ(LogCount("ZORVLog_Shutdown"), 1);
}

TEST_F(Logging, TheWriterWorksUnaskedAndNamesTheFileByTheLocalDay) {
    setenv("TZ", "CST-8", 1);
    tzset();
    base::FreezeWallClock(base::DateTime(2024, 12, 31, 23, 30));
    ZORVLog::Initialize();
    const std::string file = data / "log/ZORV_20250101.log";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (base::FileSize(file).value_or(0) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_THAT(base::ReadFile(file), HasSubstr("2024-12-31 23:30:00.000"));
}

TEST_F(Logging, ACallAfterShutdownBeginsANewSession) {
    ZORVLog::Info("Before");
    ZORVLog::Shutdown();
    ZORVLog::Info("After");
    EXPECT_THAT(LogEvents(),
                ElementsAre("ZORVLog_Initialized", "Before", "ZORVLog_Shutdown", "ZORVLog_Initialized", "After"));
    EXPECT_NE(LogEntries("Before")[0]["properties"]["session_id"], LogEntries("After")[0]["properties"]["session_id"]);
}

TEST_F(Logging, WhatTheDataFolderClearsIsToldInTheDailyLogEvenWhenItStoodInTheLogsWay) {
    // A FIFO where a record belongs, found on a worker; a file where the log's folder belongs, found as the log opens.
    const std::string record = data / "bundles/record.json";
    base::CreateFolder(data / "bundles");
    ASSERT_EQ(mkfifo(record.c_str(), 0600), 0);
    ZORVLog::Shutdown();
    base::DeleteFolder(data / "log");
    base::WriteFile(data / "log", "in the way");
    std::thread([&] { EXPECT_FALSE(base::FileExists(record)); }).join();
    ZORVLog::Info("Next");
    Step();

    const auto cleared = LogEntries("DataFolder_EntryCleared");
    ASSERT_EQ(cleared.size(), 2);
    const std::pair<std::string, std::string> expected[] = {{record, "a FIFO"}, {data / "log", "a file"}};
    for (size_t i = 0; i < cleared.size(); ++i) {
        const auto& properties = cleared[i]["properties"];
        EXPECT_EQ(properties["log_level"], "Warning");
        EXPECT_EQ(properties["path"], expected[i].first);
        EXPECT_EQ(properties["found"], expected[i].second);
        EXPECT_THAT(properties["message"].get<std::string>(),
                    AllOf(HasSubstr(expected[i].second + " stood where a "), HasSubstr(expected[i].first)));
    }
    EXPECT_EQ(LogCount("Next"), 1);
}

TEST_F(Logging, ABadDiskCostsEntriesButNeverFailsTheCaller) {
    {
        support::FileFaults noFolder("/log");
        noFolder.FailAll();
        EXPECT_THROW(ZORVLog::Initialize(), base::IoError);
        ZORVDebug::LogError("still shown");
        EXPECT_TRUE(ConsoleHas("still shown"));
    }
    ZORVLog::Info("Kept");
    ZORVLog::Flush();
    support::FileFaults faults;
    faults.FailAll();
    engine::Console::OnMessage() += [](const std::string&, const std::string&, LogType type) {
        if (type == LogType::Error) ZORVLog::Flush();
    };
    ZORVLog::Info("Lost");
    ZORVLog::Flush();
    faults.Heal();
    ZORVLog::Info("Kept");
    EXPECT_TRUE(ConsoleHas("[ZORVLogger] Failed to write log"));
    EXPECT_THAT(LogEvents(), ElementsAre("ZORVLog_Initialized", "Kept", "Kept"));
}

TEST_F(Logging, ANewDaysFileTakesItsBatchEvenWhenTheLastDaysFileFailsToClose) {
    // Turns into text after the first batch, while the first day's file is still open.
    class NextDay final : public ZORVLogger::ZORVLogWriter::Item {
    public:
        explicit NextDay(support::FileFaults& faults) : _faults(faults) {}
        void AppendTo(std::string& batch) override {
            base::FreezeWallClock(base::DateTime(2024, 3, 10, 12, 0));
            _faults.FailWhen([](base::FileOperation operation, const std::string&) {
                return operation == base::FileOperation::Close;
            });
            batch += "next day";
        }

    private:
        support::FileFaults& _faults;
    };
    support::FileFaults faults;
    base::FreezeWallClock(base::DateTime(2024, 3, 9, 12, 0));
    const std::string folder = data / "days";
    {
        ZORVLogger::ZORVLogWriter writer(folder);
        for (int i = 0; i < ZORVLogger::ZORVLogWriter::BATCH_SIZE; ++i) writer.EnqueueLog("first day");
        writer.EnqueueLog(std::make_unique<NextDay>(faults));
        writer.Flush();
        faults.Heal();
    }
    // The writer's thread may have taken the first entries alone, so the days' files share the rest as it happened.
    const std::vector<std::string> files = base::ListFiles(folder);
    ASSERT_EQ(files.size(), 2U);
    const std::string both = base::ReadFile(files[0]) + base::ReadFile(files[1]);
    EXPECT_EQ(std::ranges::count(both, '\n'), ZORVLogger::ZORVLogWriter::BATCH_SIZE + 1);
    EXPECT_THAT(base::ReadFile(files[0]), HasSubstr("first day"));
    EXPECT_TRUE(base::ReadFile(files[1]).ends_with("next day\n"));
}

TEST_F(Logging, ACallThatCannotBeWrittenFailsBeforeAnythingIsQueued) {
    LogProperties nested{{"leaf", 1}};
    for (int i = 0; i < ZORVLogger::LogEntry::kMaxDepth; ++i) nested = LogProperties{{"inner", nested}};
    EXPECT_THROW(ZORVLog::Info("Deep", nested), base::ArgumentError);
    EXPECT_THROW(ZORVDebug::LogFormat("{1}", 0), base::FormatError);
    EXPECT_THAT(LogEvents(), ElementsAre("ZORVLog_Initialized"));
}

TEST_F(Logging, TheExampleRunsThroughEveryKindOfCall) {
    const auto example = engine::SceneObject::Create()->AddComponent<ZORVLogger::ZORVLoggerExample>();
    Step();
    engine::DestroyImmediate(example);
    EXPECT_THAT(LogEvents(), IsSupersetOf({"Message", "Performance_Scene_Load", "Exception", "NetworkRequest",
                                           "Debug.LogFormat", "Quest_Complete", "Scene_Unload"}));
}

TEST_F(Logging, TheSwitchableLogIsSilentUntilEnabled) {
    std::vector<std::pair<LogType, std::optional<std::string>>> heard;
    D::SetLogHandler([&](LogType type, const std::optional<std::string>& text) { heard.emplace_back(type, text); });
    D::LogError("off");
    D::SetEnable(true);
    D::LogWarningFormat("{0}%", 5);
    D::Log(nullptr);
    EXPECT_THAT(heard,
                ElementsAre(testing::Pair(LogType::Warning, "5%"), testing::Pair(LogType::Information, std::nullopt)));
    EXPECT_EQ(ConsoleText(), "5%\nnull\n");

    auto& child = engine::SceneObject::Create("Child")->GetTransform();
    child.SetParent(&services->GetTransform());
    EXPECT_EQ(D::FullPath(&child), "DontDestroy/Child");
}

TEST(ReportDiary, StampsLinesInChinaTimeAndScramblesInSafeMode) {
    base::FreezeWallClock(base::DateTime(2024, 12, 31, 23, 30));
    RD::Clear();
    EXPECT_EQ(RD::GetLog(), std::nullopt);
    RD::LogFormat("{0}", "{braces}");
    RD::logTime = false;
    RD::LogError(7);
    EXPECT_EQ(RD::GetLog(), "【2025-01-01 07:30:00】{braces}\n7\n");

    RD::Clear();
    EXPECT_EQ(RD::GetLog(), "");
    RD::safeMode = true;
    RD::Log("abc");
    EXPECT_EQ(RD::GetLog(), "twv\n");
}

}  // namespace
}  // namespace lumbra
