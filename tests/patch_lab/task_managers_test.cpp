#include "base/files/files.h"
#include "patch_lab/managers/async_download_manager.h"
#include "patch_lab/managers/background_download_example.h"
#include "patch_lab/managers/background_download_manager.h"
#include "support/patch_lab/manager_test.h"

namespace lumbra::PatchDownloader {
namespace {

using namespace testing;
using support::InstalledFiles;

class ExampleManager : public support::ManagerTest {
protected:
    ExampleManager() { manager.SetDownloadParameters(kPlatform, kVersion, folder, 3); }

    BackgroundDownloadExample& manager = BackgroundDownloadExample::Instance();
    const std::string resumeFile = data / "download_progress_StandaloneWindows64_107.json";
};

class EitherTransport : public ExampleManager, public WithParamInterface<NetworkLibrary> {
protected:
    EitherTransport() { manager.SetNetworkLibrary(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(ExampleManager, EitherTransport,
                         Values(NetworkLibrary::EngineWebRequest, NetworkLibrary::AltHttpClient));

TEST_P(EitherTransport, FetchesTheFilesOfExactlyItsVersion) {
    mirror.Publish(kVersion - 1, {{"older", "x"}});
    Publish(25);

    EXPECT_TRUE(Await(manager.StartDownloadAsync()));

    EXPECT_EQ(InstalledFiles(folder), support::MakePatchFiles(25));
    EXPECT_LE(mirror.server.PeakConcurrency(), 3);
    EXPECT_THAT(events, ElementsAre("Downloading: 开始下载...", "Downloading: 📥 下载清单文件中...",
                                    "Downloading: 📦 准备下载 25 个文件...", "Completed: ✅ 所有文件下载完成!",
                                    "completed True"));
    EXPECT_EQ(progressEvents, 26);
    EXPECT_TRUE(ConsoleHas("完成20个文件"));
    EXPECT_FALSE(base::FileExists(resumeFile));
    EXPECT_THAT(manager.GetCurrentDownloadInfo(),
                EndsWith("进度: 25/25 (100.0%)\n成功: 25, 失败: 0\n已下载: 2.44 KB/2.44 KB\n可恢复: False\n"));
    const bool isClient = GetParam() != NetworkLibrary::EngineWebRequest;
    EXPECT_EQ(mirror.server.Requests().back().Header("User-Agent") == "Client-BackgroundDownloader/1.0", isClient);
    EXPECT_TRUE(ConsoleHas(isClient ? "HTTP NotFound" : "(Code: 404)"));
}

TEST_P(EitherTransport, ResumesAfterAPauseWithoutFetchingSavedNames) {
    const auto files = Publish(20);
    StallAfter(7);
    const auto first = manager.StartDownloadAsync();
    WaitForStalled(3);
    events.clear();

    manager.PauseDownload();
    EXPECT_THAT(NamesIn(resumeFile), SizeIs(7));
    manager.SetDownloadParameters(kPlatform, 108, folder, 3);
    EXPECT_FALSE(manager.StartDownloadAsync().Result());
    EXPECT_FALSE(Await(first));
    EXPECT_THAT(events, ElementsAre("Paused: 暂停下载中...", "Paused: 下载已暂停", "Cancelled: ⏹️ 下载已取消",
                                    "resumable True"));

    const auto saved = NamesIn(resumeFile);
    mirror.server.Release();
    mirror.server.ClearRecords();
    EXPECT_TRUE(Await(manager.ResumeDownloadAsync()));
    EXPECT_THAT(mirror.RequestedFiles(), AllOf(SizeIs(13), Each(Not(AnyOfArray(saved)))));
    EXPECT_EQ(InstalledFiles(folder), files);
    EXPECT_FALSE(manager.CanResume());
}

TEST_P(EitherTransport, FailsHostileEntriesAndWritesNothingOutside) {
    PublishHostileManifest();
    EXPECT_FALSE(Await(manager.StartDownloadAsync()));
    EXPECT_THAT(events, IsSupersetOf({"Failed: ⚠️ 下载完成，但有 5 个文件失败", "completed False"}));
    EXPECT_TRUE(OnlyTheSoundFileArrived());
}

TEST_P(EitherTransport, APauseDuringTheManifestAsksNoMoreMirrorsAndLeavesTheResumeFile) {
    Publish(1);
    WriteResumeFile(resumeFile, {"kept"});
    emptyMirror.Answer("/*", {.stall = true});
    const auto run = manager.StartDownloadAsync();
    RunUntil([&] { return emptyMirror.StalledCount() == 1; });
    manager.PauseDownload();
    EXPECT_FALSE(Await(run));
    EXPECT_EQ(events.back(), "Failed: ❌ 清单下载失败");
    EXPECT_EQ(mirror.server.RequestCount(), 0);
    EXPECT_THAT(NamesIn(resumeFile), ElementsAre("kept"));
}

TEST_F(ExampleManager, CountsEachFileOnceDespiteStaleNamesAndAThrowingHandler) {
    const auto files = Publish(3);
    WriteResumeFile(resumeFile, {"gone", "also gone", files.begin()->first}, 0);
    DownloadEvents::OnProgressUpdated += [](const LiveProgress& progress) {
        if (progress->currentFiles == 2) throw base::Exception("handler");
    };
    EXPECT_TRUE(Await(manager.StartDownloadAsync()));
    EXPECT_EQ(CountsOf(manager.GetProgress()), (FileCounts{3, 3, 3, 0}));
    EXPECT_EQ(manager.GetProgress().bytesDownloaded, 200);
}

TEST_F(ExampleManager, StartsOverWhenTheResumeFileIsOfNoUse) {
    const auto files = Publish(1);
    const std::pair<std::string, std::string> cases[] = {
        {ProgressData{{{files.begin()->first}}, 5, kPlatform}.ToJson(), "清空旧进度，将从头开始下载"},
        {R"({"completedFiles": 3})", "⚠️ 无法加载进度文件: "}};
    for (const auto& [text, warning] : cases) {
        base::WriteFile(resumeFile, text);
        mirror.server.ClearRecords();
        manager.CheckResumableState();
        EXPECT_FALSE(Await(manager.ResumeDownloadAsync()));
        EXPECT_TRUE(Await(manager.StartDownloadAsync()));
        EXPECT_THAT(mirror.RequestedFiles(), SizeIs(1));
        EXPECT_TRUE(ConsoleHas(warning));
    }
}

TEST_F(ExampleManager, OneFailedManifestAttemptSwitchesTheTransportForGood) {
    Publish(1);
    manager.SetNetworkLibrary(NetworkLibrary::HttpClient);
    EXPECT_TRUE(Await(manager.StartDownloadAsync()));
    EXPECT_THAT(events, Contains("Downloading: 切换到EngineWebRequest..."));
    EXPECT_THAT(manager.GetCurrentDownloadInfo(), HasSubstr("网络库: EngineWebRequest\n"));
}

TEST_F(ExampleManager, ARunEndsWhenItsHostIsDestroyed) {
    Publish(5);
    StallAfter(0);
    const auto run = manager.StartDownloadAsync();
    WaitForStalled(3);
    BackgroundDownloadExample::Cleanup();
    EXPECT_FALSE(Await(run));
    EXPECT_EQ(manager.GetProgress().failedFiles, 5);
    EXPECT_TRUE(ConsoleHas("协程运行器未初始化"));
    EXPECT_TRUE(ConsoleHas("[BackgroundDownloadExample] 持久化组件被销毁"));
}

TEST_F(ExampleManager, ACancelCutsTheSimulatedDelayShort) {
    Publish(4);
    manager.Config().simulateSlowDownload = true;
    manager.Config().downloadDelaySeconds = 1e6;
    const auto run = manager.StartDownloadAsync();
    RunUntil([&] { return ConsoleHas("⏳ 模拟下载延迟"); });
    manager.Cancel();
    EXPECT_FALSE(Await(run));
    EXPECT_EQ(manager.CurrentStatus(), DownloadStatus::Cancelled);
    EXPECT_EQ(manager.GetProgress().currentFiles, 0);
}

TEST_F(ExampleManager, NoPermitsIsAnError) {
    Publish(1);
    manager.SetDownloadParameters(kPlatform, kVersion, "", 0);
    EXPECT_FALSE(Await(manager.StartDownloadAsync()));
    EXPECT_EQ(manager.CurrentStatus(), DownloadStatus::Failed);
    EXPECT_THAT(events.back(), StartsWith("error: "));
}

class SkeletonManager : public support::ManagerTest {
protected:
    SkeletonManager() { Publish(3); }
    void Configure() { manager.Configure(std::make_shared<DownloadConfig>(DownloadConfig{.outputDir = folder})); }

    BackgroundDownloadManager& manager = BackgroundDownloadManager::Instance();
};

TEST_F(SkeletonManager, ReadsTheManifestItFetchedAndLeavesTheResumeFile) {
    const std::string resumeFile = data / "download_progress_StandaloneWindows64_107.json";
    WriteResumeFile(resumeFile, {"unfinished"});
    Configure();
    EXPECT_TRUE(Await(manager.ResumeDownloadAsync()));
    EXPECT_THAT(events, ElementsAre("resumable True", "Resuming: 恢复下载中...", "Downloading: 下载清单文件中...",
                                    "Completed: 下载完成", "completed True"));
    EXPECT_TRUE(ConsoleHas("📊 过滤结果: 0/3 文件需要下载 (版本 107)"));
    EXPECT_TRUE(base::FileExists(resumeFile));
}

TEST_F(SkeletonManager, ACancelEndsTheWaitAndTheFetchMayReportLater) {
    Configure();
    StallManifest();
    const auto run = manager.StartDownloadAsync();
    WaitForStalled(1);
    manager.CancelDownload();
    EXPECT_FALSE(manager.StartDownloadAsync().Result());
    EXPECT_FALSE(Await(run));
    mirror.server.Release();
    Settle();
    EXPECT_EQ(events.back(), "Cancelled: 下载已取消");
    EXPECT_TRUE(Await(manager.StartDownloadAsync()));
}

TEST_F(SkeletonManager, FailsWithoutAFolderOrAManifest) {
    manager.Configure(nullptr);
    EXPECT_FALSE(Await(manager.StartDownloadAsync()));
    EXPECT_THAT(events.back(), StartsWith("error: "));

    Configure();
    mirror.server.Stop();
    EXPECT_FALSE(Await(manager.StartDownloadAsync()));
    EXPECT_EQ(events.back(), "Failed: 清单下载失败");
}

class PrototypeManager : public support::ManagerTest {
protected:
    PrototypeManager() {
        AsyncDownloadManager::placeholderHost.Set(mirror.server.Url());
        for (const std::string name : {"manifest.json", "test1.dat", "test2.dat"})
            mirror.server.Serve("/" + name, name);
    }

    AsyncDownloadManager& manager = AsyncDownloadManager::Instance();
};

TEST_F(PrototypeManager, FetchesItsTestListOnce) {
    EXPECT_TRUE(Await(manager.StartDownloadAsync(1, "any")));
    EXPECT_EQ(data.Read("test2.dat"), "test2.dat");
    EXPECT_EQ(manager.CurrentProgress()->bytesDownloaded, 3072);
    EXPECT_FALSE(Await(manager.StartDownloadAsync(1, "any")));
    EXPECT_EQ(manager.CurrentStatus(), DownloadStatus::Completed);
}

TEST_F(PrototypeManager, ACancelInFlightEndsFailedAndAResumeFetchesTheRest) {
    mirror.server.Answer("/test2.dat", {.body = "late", .stall = true});
    const auto run = manager.StartDownloadAsync(1, "any");
    RunUntil([&] { return manager.CurrentProgress()->currentFiles == 1; });
    manager.CancelDownload();
    EXPECT_FALSE(manager.ResumeDownloadAsync().Result());
    EXPECT_FALSE(Await(run));
    EXPECT_EQ(manager.CurrentStatus(), DownloadStatus::Failed);
    EXPECT_THAT(data.Read("download_progress.json"),
                StartsWith(R"({"completedFiles":["test1.dat"],"targetVersion":107,"platform":"StandaloneWindows64",)"));

    mirror.server.Release();
    EXPECT_TRUE(Await(manager.ResumeDownloadAsync()));
    EXPECT_EQ(mirror.server.RequestCount("/test1.dat"), 1);
    EXPECT_EQ(data.Read("test2.dat"), "late");
}

TEST_F(PrototypeManager, AResumeWithoutAListMakesOneFirst) {
    manager.SetCanResume(true);
    data.Write("download_progress.json", "{");
    EXPECT_THROW(Await(manager.ResumeDownloadAsync()), base::FormatError);
    base::DeleteFile(data / "download_progress.json");

    const auto cancelled = manager.ResumeDownloadAsync();
    manager.CancelDownload();
    EXPECT_FALSE(Await(cancelled));
    EXPECT_EQ(manager.CurrentStatus(), DownloadStatus::Cancelled);

    EXPECT_TRUE(Await(manager.ResumeDownloadAsync()));
    EXPECT_THAT(mirror.server.Paths(), UnorderedElementsAre("/test1.dat", "/test2.dat"));
}

}  // namespace
}  // namespace lumbra::PatchDownloader
