#pragma once

#include <string>

namespace lumbra {

/// The way to the distribution platform's SDK, whichever the build is made for. Main thread only.
class DistributePlatform {
public:
    /// Starts the platform's SDK. `OnSDKInitComplete` is raised inside the call.
    static void Init();
    /// Raises `OnPermissionGranted` at once: the device is not asked.
    static void RequestPermissions();
    [[nodiscard]] static std::string GetDeivceId();
    static void OpenUri(const std::string& uri);

private:
    static void RegisterLumbraRemoteConfigSync();
    static void UpdateLumbraSdkUrlFromRemoteConfig();

    static inline bool remoteConfigHookRegistered = false;
};

/// The platform of the builds that have no SDK. Main thread only.
class LocalPlatformImpl {
public:
    static void Init();
    /// Announces the user whom the game has stored, or else opens the game's account dialog.
    static void Login();
    static void Logout();
    [[nodiscard]] static std::string GetDeviceId() { return {}; }
    static void OpenUri(const std::string& uri) { DistributePlatform::OpenUri(uri); }
    static void Pay() {}
    static void ShowAgreementWithLicence();
    static void ShowAgreementWithPrivacy();
};

}  // namespace lumbra
