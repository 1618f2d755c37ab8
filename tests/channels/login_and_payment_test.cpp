/*
 * Goes through one login and payment at the account service and another at the channel, then
 * searches the console, the daily log and the written files for every collected secret. The list
 * starts with the values known beforehand and grows by the tokens that the service hands out, so
 * the search has to come after both runs.
 */
#include <gmock/gmock.h>

#include "account/lumbra_sdk_api.h"
#include "account/models/lumbra_payment_model.h"
#include "account/requests/account_commands.h"
#include "account/utility/common_utility.h"
#include "channels/android/vexa_callback_listerner.h"
#include "channels/android/vexa_sdk_interface.h"
#include "channels/register_types.h"
#include "framework/log/d.h"
#include "framework/log/rd.h"
#include "support/account/account_test.h"
#include "support/engine/java_machine.h"
#include "support/engine/ui_driver.h"

namespace lumbra::LumbraSDK {
namespace {

using testing::HasSubstr;
using testing::Not;

/// Bug reports upload the logs. Whatever secret this test makes up itself has the word "secret" in it.
class Secrets : public support::AccountTest {
protected:
    // Listed by itself, because it doesn't contain the word "secret".
    static constexpr const char* kIdentityNumber = "11010519491231002X";

    Secrets() {
        RegisterChannelTypes();
        InstallPanel();
        // Turned on so that what D writes is searched as well.
        D::SetEnable(true);
    }

    void LogInAndPayAtTheService() {
        LumbraSDKApi::Login(&support::MakeCanvas().GetTransform(), nullptr);
        Step();
        Run(LumbraGetCodeCommand(SendCodeOp::Register, kPhone));
        // The code has to be requested first, since the login by code below needs the token that
        // this leaves behind.
        const OptionalText codeToken = account.SendCode.Get()->codeToken;
        Run(LumbraRegisterOrLoginCommand(LumbraPayloadOp::codeRegister, kPhone, "wrong-secret", codeToken));
        Run(LumbraRegisterOrLoginCommand(LumbraPayloadOp::passwordRegister, kPhone, "secret-password", std::nullopt));
        CommonUtility::SetPassWord("secret-password");
        Run(LumbraCheckRealNameCommand("张三", kIdentityNumber));
        // value() throws when one of them is absent, so a login that didn't work ends the test
        // here instead of shortening the list unnoticed.
        secrets.insert(secrets.end(),
                       {codeToken.value(), account.CurrentToken().value(), account.accessKey.Get().value()});

        server.Serve("/payment/v1/thirdPayment/wxPay", R"({"code":200,"data":{"sign":"secret-wallet-sign"}})");
        LumbraSDKApi::androidPay(PayType::WechatPay, "gems", "g", "T1", "", "secret-sign", 60, 600, true, true, "");
        Settle();
        // Proves that the signature served above really travelled to Java, so there was something
        // to leak.
        ASSERT_THAT(java.TakeCalls(), HasSubstr("secret-wallet-sign"));
        // Goes just past the timeout, so that whatever is logged when it runs out is searched too.
        Advance(LumbraPaymentModel::PAYMENT_TIMEOUT + 1);
    }

    /// The stand-in's access token is "secret".
    void LogInAndPayAtTheChannel() {
        engine::SceneObject::Create("Channel")->AddComponent<VexaCallbackListerner>();
        VexaSdkInterface::login();
        // The answer comes some frames later; the payment starts only when the login event has
        // been dispatched.
        RunUntil([&] { return ConsoleHas("已分发渠道登录事件"); });
        VexaSdkInterface::androidPay(42, "n", "r", "s", 600, 60, "T2", "gems", "", "", "", "secret-sign", true);
        RunUntil([&] { return ConsoleHas("支付回调事件已分发"); });
    }

    support::JavaMachine java;
    // No entry may be empty: every text contains the empty string, so the search would fail.
    std::vector<std::string> secrets{"secret", kIdentityNumber, SdkSettings::appId.Get(), SdkSettings::appKey.Get()};
};

TEST_F(Secrets, AreInNoLogAndNoFileAfterALoginAndAPayment) {
    LogInAndPayAtTheService();
    LogInAndPayAtTheChannel();

    // Taken before the restart, so that both hold the run itself.
    const std::string console = ConsoleText(), diary = RD::GetLog().value();
    Restart();  // Writes out the daily log and the preferences.
    std::string files;
    for (const auto& [name, bytes] : data.Contents()) files += bytes;

    // That each of the three has recorded the run.
    EXPECT_THAT(console, HasSubstr("订单号: T1"));
    EXPECT_THAT(diary, HasSubstr("T2, gems"));
    EXPECT_THAT(files, HasSubstr("UID: 42"));
    for (const std::string& secret : secrets) {
        EXPECT_THAT(console, Not(HasSubstr(secret)));
        EXPECT_THAT(diary, Not(HasSubstr(secret)));
        EXPECT_THAT(files, Not(HasSubstr(secret)));
    }
}

}  // namespace
}  // namespace lumbra::LumbraSDK
