#pragma once

#include "account/lumbra_sdk_api.h"
#include "account/lumbra_sdk_architecture.h"
#include "account/models/account_model.h"
#include "account/models/error_model.h"
#include "account_server/account_service.h"
#include "support/engine/test_server.h"
#include "support/framework/framework_test.h"

namespace support {

/// The account SDK, started against the stand-in service on a loopback server, with a routine host.
class AccountTest : public FrameworkTest {
protected:
    static constexpr const char* kPhone = "13800138000";
    static constexpr const char* kCode = "123456";

    AccountTest();

    /// Gives the build the sample game's resources, the login panel's template among them.
    void InstallPanel() const;
    /// Sends the command and waits for its request's end.
    void Run(const lumbra::LumbraSDK::Command& command);
    /// Gives the SDK the token of a new user, `kPhone`.
    void SignIn();
    [[nodiscard]] SeenRequest LastRequest() const { return server.Requests().back(); }
    /// The last failure's text form, without its URL; empty if there was none since the last call.
    std::string TakeError();

    sample::AccountService service;
    TestServer server;
    base::Handle<engine::Component> host;
    lumbra::LumbraSDK::LumbraSDKArchitecture& sdk = lumbra::LumbraSDK::LumbraSDKArchitecture::Instance();
    lumbra::LumbraSDK::AccountModel& account = sdk.Get<lumbra::LumbraSDK::AccountModel>();
};

}  // namespace support
