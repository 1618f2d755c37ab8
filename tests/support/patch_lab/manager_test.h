#pragma once

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "patch/records/progress_data.h"
#include "patch_lab/managers/download_events.h"
#include "support/engine/engine_test.h"
#include "support/patch/patch_mirror.h"

namespace support {

/// Two built-in mirrors, of which the first has nothing, and a record of the download events.
class ManagerTest : public EngineTest {
protected:
    static constexpr const char* kPlatform = "StandaloneWindows64";
    static constexpr int kVersion = 107;

    ManagerTest();
    ~ManagerTest() override { ShutDown(); }

    /// Publishes `count` files as the managers' default version.
    PatchFiles Publish(int count);
    /// Publishes a sound file twice, and five entries that must fail: bad names, a bad body and a folder that cannot
    /// be.
    void PublishHostileManifest();
    [[nodiscard]] testing::AssertionResult OnlyTheSoundFileArrived() const;

    /// The mirror serves so many files, and holds back the later ones until its `Release`.
    void StallAfter(int files);
    void StallManifest();
    void WaitForStalled(int count) const;

    static void WriteResumeFile(const std::string& path, std::vector<std::string> names, int version = kVersion);
    [[nodiscard]] static std::vector<std::string> NamesIn(const std::string& resumeFile);

    TestServer emptyMirror;
    PatchMirror mirror{kPlatform};
    TempFolder scratch;
    const std::string folder = scratch / "out";
    /// "Paused: message", "completed True", "error: message" and "resumable False", in order.
    std::vector<std::string> events;
    int progressEvents = 0;
};

}  // namespace support
