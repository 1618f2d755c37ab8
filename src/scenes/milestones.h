#pragma once

#include <string>

// What the two scenes report about a player's first start. Main thread only.

namespace lumbra {

enum class DownloadStage { ZipStarted = 1, ZipDownloaded = 2, ZipExtracted = 3, FilesDone = 10, ZipRestarted = 11 };

/// To analytics.
void ReportStage(DownloadStage stage);

/// Whether this build is for one of the two release platforms that go through the aggregator.
[[nodiscard]] bool UsesAggregator();

/// To the aggregator, for a player who has no role yet.
void ReportMilestone(const std::string& milestone);

}  // namespace lumbra
