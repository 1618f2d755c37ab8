/*
 * Drives the patch downloader against a local mirror and records the events it raises. `Update`
 * runs the whole path: `Analyze` aims the downloader and awaits the analysis, and `Download` then
 * starts the prepared run and waits until it is idle. `Header` and `IsUpdatePending` read the
 * state from the patch folder, not from the downloader.
 */
#include "support/patch/downloader_test.h"

#include "patch/install/pending_files.h"
#include "patch/records/manifest_text.h"
#include "patch/register_types.h"
#include "patch/transfer/download_service.h"

namespace support {

using namespace lumbra::PatchDownloader;

DownloaderTest::DownloaderTest() {
    lumbra::RegisterPatchTypes();
    // Must come before `Attach` obtains the downloader, since the setting reaches only download
    // services made after it.
    mirror.UseAsDevelopmentMirror();
    Attach();
}

void DownloaderTest::Attach() {
    downloader = Downloader::Instance();
    downloader->OnStatusChanged += [this](DownloadStatus status, const std::string& message) {
        statuses.push_back(status);
        lastMessage = message;
    };
    downloader->OnDownloadCompleted += [this](bool success) { completions.push_back(success); };
    downloader->OnProgressUpdated += [this](const DownloadProgressInfo& info) { reports.push_back(info); };
}

void DownloaderTest::Restart() {
    FrameworkTest::Restart();
    // Subscribes afresh after the restart. What was recorded before it stays in the vectors.
    Attach();
}

void DownloaderTest::Aim(int version) {
    downloader->SetDownloadParameters("Android", version, folder, 20);
    downloader->SetCdnSources(mirrors);
}

DownloaderTest::Analysis DownloaderTest::Analyze(int version) {
    Aim(version);
    std::vector<Analysis> results;
    // Captures the local results by reference, so the callback must have run before `Await`
    // returns. It is expected exactly once.
    const auto keep = [&](bool success, int64_t bytes, int files) { results.push_back({success, bytes, files}); };
    Await(downloader->AnalyzeAndDownloadCoroutine(std::to_string(version), keep, false));
    EXPECT_EQ(results.size(), 1u);
    return results.at(0);
}

bool DownloaderTest::Download() {
    // Earlier runs leave their results in the list, so this run's own is the one at the old size.
    const size_t before = completions.size();
    downloader->StartPreparedDownload();
    EXPECT_TRUE(downloader->IsDownloading());
    AwaitIdle();
    EXPECT_EQ(completions.size(), before + 1);
    return completions.at(before);
}

bool DownloaderTest::Update(int version) {
    const Analysis analysis = Analyze(version);
    // An analysis that finds no files counts as success without a run, as there is nothing to
    // start.
    return analysis.success && (analysis.files == 0 || Download());
}

void DownloaderTest::AwaitIdle() {
    RunUntil([this] { return !downloader->IsDownloading(); });
}

int DownloaderTest::Header() const {
    return DownloadService::GetManifestPatchVersion(folder + "/" + kLocalManifestName);
}

bool DownloaderTest::IsUpdatePending() const { return PendingFiles::ExistIn(folder); }

}  // namespace support
