#include <gmock/gmock.h>

#include "base/text/escape.h"
#include "base/time/date_time.h"
#include "engine/platform/device.h"
#include "engine/ui/display/screen.h"
#include "framework/log/rd.h"
#include "framework/log/zorv_debug.h"
#include "framework/reports/bug_reporter.h"
#include "framework/reports/collect.h"
#include "framework/reports/log_file.h"
#include "framework/reports/usage_statistic.h"
#include "framework/timing/invocation.h"
#include "support/base/file_faults.h"
#include "support/engine/test_server.h"
#include "support/framework/framework_test.h"

namespace lumbra {
namespace {

using Framework::BugReport::BugReporter;
using Framework::Data::Collect;
using Framework::Log::LogFile;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

class Reports : public support::FrameworkTest {
protected:
    Reports() { RD::logTime = false; }

    /// Lets the timers run and the requests arrive, the earlier ones first.
    static void Deliver() {
        Step();
        Settle();
        Advance(0.5);
        Settle();
    }

    std::string Form(size_t request) const { return base::PercentDecode(server.Requests().at(request).body); }

    support::TestServer server;
};

TEST_F(Reports, TheFirstExceptionSendsTheDiaryAndThenAScreenshot) {
    BugReporter::Initialize(server.Url("/report"), server.Url("/upload"));
    int caught = 0;
    BugReporter::catchedException = [&] { ++caught; };
    RD::Log("header");
    ZORVDebug::LogException(base::IoError("only an error"));
    for (int i = 0; i < 2; ++i) Invocation::Invoke([] { throw base::IoError("boom"); }, 0);
    Deliver();

    EXPECT_EQ(caught, 1);
    EXPECT_EQ(TakeExceptions().size(), 2U);
    ASSERT_THAT(server.Paths(), ElementsAre("/report", "/upload"));
    EXPECT_THAT(Form(0), HasSubstr("&desc=&log=header\n\n【异常】\n——————————\nIoError: boom\n"));

    const std::string title = Form(0).substr(6, Form(0).find('&') - 6);
    EXPECT_THAT(title, testing::MatchesRegex("!【异常】 reports_test\\.cpp第[0-9]+行"));
    const auto upload = server.Requests()[1];
    EXPECT_EQ(upload.method, "PUT");
    ASSERT_THAT(upload.body, StartsWith(std::string{static_cast<char>(title.size()), 0, 0, 0} + title));
    EXPECT_EQ(engine::Texture::FromPng(upload.body.substr(4 + title.size()))->Width(), engine::ui::Screen::Width());
}

TEST_F(Reports, AnOldScreenshotIsNotUploadedWhenTheCaptureFails) {
    data.Write("tmp.png", "from an earlier run");
    BugReporter::Initialize(server.Url("/report"), server.Url("/upload"));
    engine::Console::Exception(base::IoError("boom"));
    support::FileFaults faults;
    faults.FailAll();
    Deliver();
    EXPECT_THAT(server.Paths(), ElementsAre("/report"));
    EXPECT_EQ(TakeExceptions().size(), 2U);
}

TEST_F(Reports, TheDiaryIsCommittedOnlyWithAServerAndSomethingToSay) {
    BugReporter::Report("too early", "", "x");
    BugReporter::Initialize(server.Url("/report"), "");
    RD::Commit("empty", "");
    RD::Log("line");
    RD::Commit("T", "D");
    Deliver();
    ASSERT_EQ(server.RequestCount(), 1);
    EXPECT_EQ(Form(0), "title=T&desc=D&log=【操作日志】\n——————————\nline\n");
}

TEST(ReportTitles, NameThePlaceOfTheFailure) {
    base::FreezeWallClock(base::DateTime(2024, 1, 1, 8, 9, 10));
    const std::pair<std::string_view, std::string> cases[] = {
        {"Run (at lib/first.cpp:3)\nOpen (at Assets/Scripts/door.cpp:57)", "door.cpp第57行"},
        {"Run (at lib/first.cpp:3)", "first.cpp第3行"},
        {"Early() Exception: at Door+Lock.Open (int)", "Door+Lock.Open"},
        {"Open()", base::DateTime::Now().ToString("T")}};
    for (const auto& [log, title] : cases) EXPECT_EQ(BugReporter::GenTitle(log), title);
}

TEST_F(Reports, EventsAreCollectedOnRequestAndForOneMessageThatPassesTheFilter) {
    EXPECT_FALSE(Collect::Do("u", Collect::EventType::Common, "no host"));
    Collect::Init(server.Url("/collect"), "");
    Collect::Do("", Collect::EventType::Warning, "L", "E");
    engine::Console::Error("no exception");
    Settle();
    EXPECT_EQ(Form(0), "ver=&uid=" + engine::Device::UniqueId() + "&event_type=2&log=L&extra=E");

    Collect::ver = "1.2";
    Collect::uid = "me";
    Collect::filter = [](const std::string& condition, const std::string&, engine::LogType) {
        return condition == "skip";
    };
    for (const char* text : {"skip", "first", "second"}) engine::Console::Warning(text);
    Settle();
    ASSERT_EQ(server.RequestCount(), 2);
    EXPECT_EQ(Form(1), "ver=1.2&uid=me&event_type=3&log=\n【异常】\n——————————\nfirst\n\n——————————\n&extra=");
}

TEST_F(Reports, ALogFileReplacesItsOldContentWithWritesInCallOrder) {
    const std::string path = data.Write("deep/file.txt", std::string(5000, 'o'));
    LogFile(path).Close();
    EXPECT_EQ(data.Read("deep/file.txt").size(), 5000U);

    std::string expected = "b1\nb1\n";
    {
        auto file = LogFile::Builder::Build(path);
        EXPECT_THROW(LogFile{path}, base::IoError);
        EXPECT_EQ(file.AppendFormat("{0}", "a") + file.AppendLine(1), "a1");
        file.Replace("a", "b");
        file.Flush();
        file.Flush();
        for (int i = 0; i < 200; ++i) {
            file.Log(base::ToText(i));
            expected += base::ToText(i);
        }
    }
    EXPECT_EQ(data.Read("deep/file.txt"), expected);

    Framework::Analytics::UsageStatistic::Builder::Build().Trace("gone").Clear().Trace(0.1F).Trace("x").SaveToFile(
        path);
    EXPECT_EQ(data.Read("deep/file.txt"), "0.1\nx\n");
}

}  // namespace
}  // namespace lumbra
