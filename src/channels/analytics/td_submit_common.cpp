/*
 * Passes the game's reports on to the shared analytics client, after choosing the project and
 * receiver by platform and publish type. ThinkingAnalyticsInit has to come first, since the client
 * drops records until it has a receiver. The reporting calls ask CheckThinkingAnalytics, directly
 * or through TDTrack, before they touch the client. Game::instance is read without a null check,
 * so it must be set before any of them runs.
 */
#include "channels/analytics/td_submit_common.h"

#include "account/utility/device_util.h"
#include "channels/analytics/analytics_client.h"
#include "engine/loop/console.h"
#include "engine/platform/settings.h"
#include "launcher/game.h"

namespace lumbra {
namespace {

using engine::Console;

engine::Setting<std::string> dmmAppId{"analytics.dmmAppId", "3c0a8e5d17f94b62a0d3c9e81f4b7a05"};
engine::Setting<std::string> productAppId{"analytics.productAppId", "9e2f4c71a08b4d35b6e1f0a9c3d28e47"};
engine::Setting<std::string> testAppId{"analytics.testAppId", "0b6d3e8f29a14c57e8f1a6b3d9c2e045"};
engine::Setting<std::string> dmmReceiver{"hosts.analytics.dmm", ""};
engine::Setting<std::string> makerReceiver{"hosts.analytics.maker", ""};

AnalyticsClient& Client() { return AnalyticsClient::Default(); }

}  // namespace

// Mind the sense: true means skip, so callers return on it.
bool TDSubmitCommon::CheckThinkingAnalytics() { return Game::instance->buildPublishType == BuildPublishType::Dev; }

void TDSubmitCommon::ThinkingAnalyticsInit() {
    if (CheckThinkingAnalytics()) return;
    if (Game::instance->platform == ReleasePlatform::DMM) {
        Client().Start(dmmAppId.Get(), dmmReceiver.Get());
    } else {
        // Every publish type other than Product reports to the test project; Dev has already
        // returned above. The DMM branch makes no such distinction.
        const bool isProduct = Game::instance->buildPublishType == BuildPublishType::Product;
        Client().Start((isProduct ? productAppId : testAppId).Get(), makerReceiver.Get());
    }

    // The existing reports read the model from "#os".
    const auto& device = LumbraSDK::DeviceUtil::getInstance();
    // These values are read once, here, and then go out with each later event.
    Client().SetSuperProperties({{"#device_id", device.GetDeviceUid()},
                                 {"#os", device.GetDeviceModel()},
                                 {"#os_version", device.GetDeviceOperatingSystem()},
                                 {"#app_version", Game::version().value_or("")},
                                 {"from", GetPlantformForm()}});
    Console::Log("ThinkingAnalyticsInit");
}

int TDSubmitCommon::GetPlantformForm() {
    // By the platform's number.
    constexpr int kCodes[] = {0, 1000, 1001, 1002, 1003, 1008, 3010, 1010, 1012, 1101, 1111};
    const auto platform = static_cast<size_t>(Game::instance->platform);
    // The platform's number is the index: 5 gives 1008 and 10 gives 1111, while 11 and above give
    // 0. A negative number becomes huge in the cast and gives 0 too. A new platform needs its code
    // at the matching position.
    return platform < std::size(kCodes) ? kCodes[platform] : 0;
}

void TDSubmitCommon::TrackAppStart(const std::string& /*uid*/, const std::string& gameID) {
    if (CheckThinkingAnalytics()) return;
    Client().Login(gameID);
    Console::Log("Track login");
}

// The Dev check sits in TDTrack, so such a build sends nothing but still writes the console line
// below.
void TDSubmitCommon::FirstDownload(int stage) {
    TDTrack("newPlayer_download", {{"stage", stage}});
    Console::Log(Format("newPlayer_download {0}", stage));
}

void TDSubmitCommon::TDTrack(const std::string& eventName, const base::Json& properties) {
    if (CheckThinkingAnalytics()) return;
    Client().Track(eventName, properties);
    Console::Log("Track " + eventName);
}

void TDSubmitCommon::TimeEventStart(const std::string& eventName) {
    if (CheckThinkingAnalytics()) return;
    Client().TimeEvent(eventName);
    Console::Log("Track TimeEvent " + eventName);
}

void TDSubmitCommon::TDUserSet(const base::Json& properties, int setType) {
    if (CheckThinkingAnalytics()) return;
    Client().UserSet(properties);
    // The set type appears only in this line; the record sent is the same for every value.
    Console::Log(Format("Track UserSet {0}", setType));
}

void TDSubmitCommon::TDSubmitUserDelete(uint32_t level) {
    TDTrack("delete_account", {{"level", level}, {"from", GetPlantformForm()}});
}

}  // namespace lumbra
