/*
 * Starts one of three platforms, chosen by the build, and serves the few requests that are the
 * same for all of them. Whichever branch Init takes, it raises OnSDKInitComplete before returning,
 * so listeners must subscribe beforehand. In the Lumbra branch a hook also keeps the SDK's address
 * in step with the remote settings.
 */
#include "channels/distribute_platform.h"

#include "account/lumbra_sdk_api.h"
#include "account/utility/device_util.h"
#include "channels/android/vexa_sdk_interface.h"
#include "engine/platform/preferences.h"
#include "engine/platform/url_opener.h"
#include "framework/events/event_center.h"
#include "framework/log/d.h"
#include "launcher/game.h"
#include "launcher/tables/download_event_definition.h"
#include "launcher/tables/player_setting_definition.h"
#include "ui/screens/ui_manager.h"

namespace lumbra {

void DistributePlatform::Init() {
    if (Game::isLumbra()) {
        // At start-up this is the build's own root; the remote settings come later, and may name another.
        LumbraSDK::LumbraSDKApi::Init(Game::sdkRequestUrl());
        RegisterLumbraRemoteConfigSync();
        // The hook serves settings that arrive later; this covers those already there. Both come
        // before the event, so its listeners find the newest known address.
        if (Game::remoteConfiguration()) UpdateLumbraSdkUrlFromRemoteConfig();
        EventCenter::Dispatch(DownloadEventDefinition::OnSDKInitComplete);
    } else if (Game::instance->platform == ReleasePlatform::Oskavi) {
        VexaSdkInterface::init();
    } else {
        LocalPlatformImpl::Init();
    }
}

void DistributePlatform::RegisterLumbraRemoteConfigSync() {
    // The exchange returns the old value: false on the first call, which subscribes, and true
    // afterwards. A repeated Init thus adds no second handler.
    if (!std::exchange(remoteConfigHookRegistered, true))
        Game::OnRemoteConfigReady += &UpdateLumbraSdkUrlFromRemoteConfig;
}

void DistributePlatform::UpdateLumbraSdkUrlFromRemoteConfig() {
    if (Game::isLumbra()) LumbraSDK::LumbraSDKApi::UpdateSdkUrl(Game::sdkRequestUrl());
}

void DistributePlatform::RequestPermissions() { EventCenter::Dispatch(DownloadEventDefinition::OnPermissionGranted); }

// Asks the account library on every platform, not the channel's own getDeviceId.
std::string DistributePlatform::GetDeivceId() { return LumbraSDK::DeviceUtil::getInstance().GetDeviceUid(); }

void DistributePlatform::OpenUri(const std::string& uri) { engine::UrlOpener::Open(uri); }

void LocalPlatformImpl::Init() { EventCenter::Dispatch(DownloadEventDefinition::OnSDKInitComplete); }

void LocalPlatformImpl::Login() {
    // Only a stored 1 counts as logged in. In the other case no login event is raised here, just
    // the dialog opened.
    if (engine::Preferences::GetInt(PlayerSettingDefinition::KeyIsLogin) == 1) {
        const std::string uid = engine::Preferences::GetText(PlayerSettingDefinition::KeyUID);
        EventCenter::Dispatch(DownloadEventDefinition::OnDistributePlatformLogin, ObjectArray{uid, ""});
    } else {
        using Framework::UI::UIManager;
        UIManager::OpenDialog("login", "InputAccount", UIManager::currentUI());
    }
}

// Leaves the stored login flag alone: unless a handler clears it, the next Login announces the
// same user again.
void LocalPlatformImpl::Logout() { EventCenter::Dispatch(DownloadEventDefinition::UserLogout); }

void LocalPlatformImpl::ShowAgreementWithLicence() { D::LogError("真机查看"); }

void LocalPlatformImpl::ShowAgreementWithPrivacy() { D::LogError("真机查看"); }

}  // namespace lumbra
