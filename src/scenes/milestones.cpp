/*
 * Sends numbered stages to analytics and named milestones to the U8 SDK.
 */
#include "scenes/milestones.h"

#include "channels/analytics/td_submit_common.h"
#include "channels/analytics/u8_analytics.h"
#include "channels/android/u8_sdk_interface.h"
#include "launcher/game.h"

namespace lumbra {

// The enumerator's number is what gets sent, so renumbering `DownloadStage` would change the
// meaning of reports.
void ReportStage(DownloadStage stage) { TDSubmitCommon::FirstDownload(static_cast<int>(stage)); }

// `Game::instance` has to be set by now, as its platform is read.
bool UsesAggregator() { return IsPartnerPlatform(Game::instance->platform); }

void ReportMilestone(const std::string& milestone) {
    U8SdkInterface::submitExtraData(U8Analytics::TYPE_OTHER_EVENT, "", "", Game::serverID(), Game::serverName(), "1",
                                    "1", 0, 0, 0, milestone);
}

}  // namespace lumbra
