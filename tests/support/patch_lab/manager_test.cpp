/*
 * Sets up a patch-download test: the constructor names two local mirrors as hosts and turns
 * download events into lines of text in `events`, with progress only counted. A test then fills
 * the second mirror through one of the publishing helpers and may tamper with its replies, to
 * forge file bodies or hold them back. What the download left behind is read from the `scratch`
 * folder or from a resume file.
 */
#include "support/patch_lab/manager_test.h"

#include <atomic>

#include "base/crypto/digest.h"
#include "base/files/files.h"
#include "patch/records/manifest_text.h"
#include "patch/records/version_info.h"
#include "patch_lab/register_types.h"

namespace support {

using namespace lumbra::PatchDownloader;
using base::Format;

ManagerTest::ManagerTest() {
    lumbra::RegisterPatchLabTypes();
    VersionInfo::developmentHosts.Set({emptyMirror.Url(), mirror.server.Url()});
    DownloadEvents::OnStatusChanged += [this](DownloadStatus status, const std::string& message) {
        events.push_back(Format("{0}: {1}", status, message));
    };
    DownloadEvents::OnProgressUpdated += [this](const LiveProgress&) { ++progressEvents; };
    DownloadEvents::OnDownloadError += [this](const std::string& error) { events.push_back("error: " + error); };
    DownloadEvents::OnDownloadCompleted += [this](bool success) { events.push_back(Format("completed {0}", success)); };
    DownloadEvents::OnResumableStateChanged += [this](bool can) { events.push_back(Format("resumable {0}", can)); };
}

PatchFiles ManagerTest::Publish(int count) {
    mirror.Publish(kVersion, MakePatchFiles(count));
    return mirror.Files(kVersion);
}

void ManagerTest::PublishHostileManifest() {
    std::vector<ResourceInfo> entries;
    for (const std::string& name :
         std::vector<std::string>{"sound", "sound", "../x", scratch / "x", "..\\x", "blocked/x"}) {
        // Each of these entries matches the served body in length and hash, so only its name can
        // make it fail.
        entries.push_back({name, 4, base::Md5Hex("body"), kVersion});
    }
    // Both bodies are 4 bytes long, so the length agrees and only the hash tells "real" from the
    // served "body".
    entries.push_back({"forged", 4, base::Md5Hex("real"), kVersion});
    // A plain file holds the name that "blocked/x" needs for its folder.
    scratch.Write("out/blocked", "a file");
    mirror.PublishManifest(kVersion, entries);
    mirror.server.Tamper([](const SeenRequest& request, Reply& reply) {
        if (!request.path.ends_with(kRemoteManifestName)) reply = {.body = "body"};
    });
}

testing::AssertionResult ManagerTest::OnlyTheSoundFileArrived() const {
    // Lists the whole scratch folder, not just "out", so a file that escaped through "../x" would
    // show up as well.
    PatchFiles found = InstalledFiles(scratch.Path());
    std::erase_if(found, [](const auto& file) { return file.first.starts_with("out/download_progress"); });
    if (found == PatchFiles{{"out/blocked", "a file"}, {"out/sound", "body"}}) return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(found);
}

void ManagerTest::StallAfter(int files) {
    mirror.server.Tamper([left = std::make_shared<std::atomic<int>>(files)](const SeenRequest& request, Reply& reply) {
        // Manifest requests are let through before the counter is touched. With `files` at 2 the
        // decrements give 1, 0 and -1, so the third file is the first to stall.
        reply.stall = !request.path.ends_with(kRemoteManifestName) && --*left < 0;
    });
}

void ManagerTest::StallManifest() {
    mirror.server.Tamper([](const SeenRequest&, Reply& reply) { reply.stall = true; });
}

void ManagerTest::WaitForStalled(int count) const {
    // The count must be met exactly; more stalled requests than `count` do not end the wait.
    RunUntil([&] { return mirror.server.StalledCount() == count; });
}

void ManagerTest::WriteResumeFile(const std::string& path, std::vector<std::string> names, int version) {
    base::WriteFile(path, ProgressData{std::move(names), version, kPlatform}.ToJson());
}

std::vector<std::string> ManagerTest::NamesIn(const std::string& resumeFile) {
    return ProgressData::Read(resumeFile).value().completedFiles.value();
}

}  // namespace support
