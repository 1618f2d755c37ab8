#pragma once

#include <cstdint>

namespace lumbra {

/// The ids under which the launcher's notifications pass the `EventCenter`. Without a remark there is no payload.
struct DownloadEventDefinition {
    /// The package database has arrived.
    static constexpr uint32_t OnDownloadDB = 10001;
    /// Objects {description, confirm label, confirm action, close action}; see `RequestDialog`.
    static constexpr uint32_t ShowDownloadDiolag = 10002;
    /// Ints {done, total}.
    static constexpr uint32_t UpdatorProgress = 10003;
    /// These two carry what `ShowDownloadDiolag` does.
    static constexpr uint32_t OpenRetryDialog = 10004;
    static constexpr uint32_t OpenNetworkRetry = 10005;
    static constexpr uint32_t OnGetRemoteConfiguration = 10006;
    /// Objects {the announcement as `base::Json`, or an absent value}.
    static constexpr uint32_t OnGetAnnouncementConfig = 10007;
    static constexpr uint32_t OnGetServerAddress = 10008;
    static constexpr uint32_t OnPermissionGranted = 10009;
    static constexpr uint32_t OnSDKInitComplete = 10010;
    /// Objects {uid, token, user name}; without a channel SDK, {uid, empty text}.
    static constexpr uint32_t OnDistributePlatformLogin = 10011;
    static constexpr uint32_t UserLogout = 10012;
    /// Objects {JSON object}.
    static constexpr uint32_t ListenerPayCallback = 10013;
    static constexpr uint32_t PopupFloat = 10014;
    static constexpr uint32_t ListenerLumbraPayCallback = 10015;
    /// Has the download scene start its asset check.
    static constexpr uint32_t ReadyToUpdate = 10016;
    static constexpr uint32_t Relogin = 10017;
    static constexpr uint32_t SDKRequest = 10018;
    /// Objects {JSON object}.
    static constexpr uint32_t ListenerQooPayCallback = 10019;
    /// Objects {JSON text}.
    static constexpr uint32_t OnU8SDKCallback = 100001;

private:
    static constexpr int32_t Bgm = 124001;
};

}  // namespace lumbra
