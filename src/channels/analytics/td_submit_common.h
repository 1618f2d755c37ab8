#pragma once

#include <cstdint>
#include <string>

#include "base/json_fwd.h"

namespace lumbra {

/// Reports to the analytics project of this build. Every call returns at once, and a Dev build reports nothing.
/// Properties are JSON objects. Main thread only.
class TDSubmitCommon {
public:
    static void ThinkingAnalyticsInit();
    /// The release platform as the reports number it; 0 for an unknown one.
    [[nodiscard]] static int GetPlantformForm();

    /// Later events belong to the account `gameID`.
    static void TrackAppStart(const std::string& uid, const std::string& gameID);
    static void FirstDownload(int stage);
    static void TDTrack(const std::string& eventName, const base::Json& properties);
    /// The next event of that name tells how long after this call it came.
    static void TimeEventStart(const std::string& eventName);
    static void TDUserSet(const base::Json& properties, int setType);
    static void TDSubmitUserDelete(uint32_t level);

private:
    /// True when nothing is to be reported.
    static bool CheckThinkingAnalytics();
};

}  // namespace lumbra
