#pragma once

#include <memory>
#include <string>

#include "account/architecture/architecture.h"
#include "account/protocol/answers.h"
#include "account/sdk_config.h"
#include "engine/scene/component.h"

namespace lumbra::LumbraSDK {

/// The account SDK's three models and its request system. Made on first use, and kept for the rest of the process.
/// Main thread only.
class LumbraSDKArchitecture : public Architecture {
public:
    /// Requests and the payment timer run on it, and end with it. The login panel sets itself; for what comes after
    /// the login, the game sets a component of its own.
    static inline Handle<engine::Component> activebehaviour;

    /// Empty until `InitialSDKUrl`.
    static inline std::string sdkRequestUrlV2;
    static inline std::string sdkRequestUrlV1;
    static inline std::string paymentRequestUrl;
    static inline std::string steamPaymentUrl;

    [[nodiscard]] static LumbraSDKArchitecture& Instance();
    [[nodiscard]] static const SdkConfig& sdkConfig() { return Instance()._sdkConfig; }

    /// `root` must end in a slash.
    static void InitialSDKUrl(const std::string& root);
    /// Null before the first answer with the user's details.
    [[nodiscard]] static std::shared_ptr<UserInfo> GetUserInfo();

    /// Starts a routine on `activebehaviour`. Throws InvalidOperationError when it could not run there.
    static engine::Routine StartOnHost(Task<> task);

private:
    LumbraSDKArchitecture() { Init(); }
    void Init();

    SdkConfig _sdkConfig;
};

}  // namespace lumbra::LumbraSDK
