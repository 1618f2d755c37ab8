#pragma once

#include <string>

#include "base/enum_names.h"

namespace lumbra::PatchDownloader {

/// The transport of the example manager's requests. `AltHttpClient` is served by the HTTP client too.
enum class NetworkLibrary { EngineWebRequest, HttpClient, AltHttpClient };
ENUM_NAMES(NetworkLibrary, EngineWebRequest, HttpClient, AltHttpClient)

/// The settings of one download job.
struct DownloadConfig {
    std::string platform = "StandaloneWindows64";
    int targetVersion = 107;
    /// Each manager says what an empty one means.
    std::string outputDir;
    int maxConcurrent = 3;
    bool enableResume = true;
    /// Waits `downloadDelaySeconds` before each file.
    bool simulateSlowDownload = false;
    float downloadDelaySeconds = 1;
};

}  // namespace lumbra::PatchDownloader
