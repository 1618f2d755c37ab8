/*
 * Follows the account and payment commands down to the bytes that the test server receives, and
 * back to the models, events and recorded errors. Run and Settle wait for the answers, while a
 * bare SendCommand leaves a request open so that another can overtake it. TakeError is read after
 * a step to see whether it failed. The payment tests also look at the calls that reach the Java
 * side, since an order counts only once the wallet is asked.
 */
#include <cstdlib>

#include <gmock/gmock.h>

#include "account/requests/account_commands.h"
#include "account/requests/network_request_system.h"
#include "account/utility/device_util.h"
#include "base/time/date_time.h"
#include "engine/net/network.h"
#include "support/account/account_test.h"
#include "support/engine/java_machine.h"

namespace lumbra::LumbraSDK {
namespace {

using testing::HasSubstr;
using testing::StartsWith;
using Op = LumbraPayloadOp;
using Status = LumbraPaymentModel::PaymentStatus;

TEST(Receivers, SurviveChangesDuringANotification) {
    BindableProperty<int> number;
    std::string heard;
    auto owner = std::make_unique<base::Object>();
    std::optional<Registration> second;
    // Removes a receiver whose turn is still to come and adds a new one, both during the
    // notification.
    number.Register([&](const int&) {
        heard += 'a';
        second->Remove();
        number.Register([&](const int&) { heard += 'n'; });
    });
    second = number.Register([&](const int&) { heard += 'b'; });
    const Receivers<int>::Receiver twice = [&](const int&) { heard += 'c'; };
    number.Register(twice);
    // The same function registered twice is called twice. Only this second registration ends with
    // the owner.
    number.Register(twice).RemoveWith(*owner);

    number.Set(1);
    number.Set(1);
    // The removed b is skipped, the new n waits for the next change, and setting 1 again notifies
    // nobody.
    EXPECT_EQ(heard, "acc");
    owner.reset();
    // Changes the value unheard, so that the next Set is a change again. It calls a, the one c
    // that is left and the n from the first round; the n added during this round is not heard yet.
    number.SetSilently(0);
    number.Set(1);
    EXPECT_EQ(heard, "accacn");
}

using Requests = support::AccountTest;

TEST_F(Requests, CarryAnAccountThroughItsLife) {
    Run(LumbraRegisterOrLoginCommand(Op::passwordRegister, "旅人@example.com", "p/\"1", "unused"));
    // For a password operation the third argument goes out as the password and the fourth is
    // dropped. Chinese text and the slash stay as they are, and only the quote is escaped.
    EXPECT_EQ(service.LastPayload(),
              R"({"op":1,"auth_id":"旅人@example.com","code":"","code_token":"","password":"p/\"1"})");
    EXPECT_EQ(LastRequest().Header("deviceId"), DeviceUtil::getInstance().GetDeviceUid());
    EXPECT_EQ(LastRequest().Header("Content-Type"), "application/json");
    const auto first = account.CurrentToken();
    Run(LumbraRegisterOrLoginCommand(Op::passwordLogin, "旅人@example.com", "p/\"1", std::nullopt));
    // Logging in again must replace the token from registering.
    EXPECT_NE(account.CurrentToken(), first);

    Run(LumbraCheckRealNameCommand("张三", "11010519491231002X"));
    EXPECT_TRUE(account.checkRealNameFinish.Get());
    Run(LumbraBindBUidCommand(2, "open-7"));
    EXPECT_EQ(service.LastPayload(), R"({"op":2,"open_id":"open-7"})");
    EXPECT_TRUE(account.isBindBUid.Get());

    Run(LumbraGetUserDetailCommand());
    // This request carries no content type, unlike the ones that send JSON.
    EXPECT_EQ(LastRequest().Header("Content-Type"), std::nullopt);
    const auto user = LumbraSDKArchitecture::GetUserInfo();
    ASSERT_TRUE(user);
    // The id does not fit into 32 bits. The birthday is the date inside the identity number:
    // 110105 19491231 002X.
    EXPECT_EQ(std::tie(user->id, user->birthday, user->buid), std::tuple(7'000'000'001, "19491231", "open-7"));

    LumbraSDKApi::DeleateUser();
    Settle();
    EXPECT_EQ(TakeError(), "");
    // Neither the current token nor the replaced one may have been written to the console.
    for (const std::string& secret : {*account.CurrentToken(), *first}) EXPECT_FALSE(ConsoleHas(secret));
    Run(LumbraGetTokenCommand());
    EXPECT_THAT(TakeError(), HasSubstr("sdkCode:100004"));
}

TEST_F(Requests, AreSignedWithTheLocalWallClock) {
    // POSIX counts westwards, so CST-8 is eight hours ahead of UTC.
    setenv("TZ", "CST-8", 1);
    tzset();
    base::FreezeWallClock(base::DateTime(2024, 1, 1, 0, 0, 0, 999));
    SignIn();
    Run(LumbraDeleateUserCommand());
    // The seconds are those of the local clock's reading: 1704067200 for midnight UTC plus 8 *
    // 3600 gives 1704096000. The 999 milliseconds are cut off.
    EXPECT_THAT(LastRequest().body,
                StartsWith(R"({"game_id":"1","merchant_id":"1","server_id":"1","time":1704096000,"sign":")"));
    EXPECT_EQ(TakeError(), "");
}

TEST_F(Requests, RecordEveryFailureAndLeaveTheModels) {
    SignIn();
    // What is recorded when the status is 200 but the answer has no usable content: no JSON, no
    // data, no user, or an id of the wrong type.
    const std::string unusable = "httpCode:200,httpmessage:,sdkCode:0,sdkmessage:";
    // The inner errCode and errMsg win over code and msg. If errMsg is blank, even with a wide
    // space, both outer values are used, and a code given as text is read as a number. Status 201
    // counts as a failure although its body says 200.
    const std::pair<support::Reply, std::string> cases[] = {
        {{.body = R"({"code":400,"msg":"m","errCode":7,"errMsg":"e"})"},
         "httpCode:200,httpmessage:,sdkCode:7,sdkmessage:e"},
        {{.body = R"({"code":"401","msg":"m","errCode":7,"errMsg":"　"})"},
         "httpCode:200,httpmessage:,sdkCode:401,sdkmessage:m"},
        {{.status = 201, .body = R"({"code":200,"data":{"userInfo":{}}})"},
         "httpCode:201,httpmessage:,sdkCode:0,sdkmessage:"},
        {{.body = "<html>"}, unusable},
        {{.body = R"({"code":200,"data":null})"}, unusable},
        {{.body = R"({"code":200,"data":{}})"}, unusable},
        {{.body = R"({"code":200,"data":{"userInfo":{"id":[]}}})"}, unusable},
    };
    for (const auto& [reply, error] : cases) {
        server.Answer("/*", reply);
        Run(LumbraGetUserDetailCommand());
        EXPECT_EQ(TakeError(), error) << reply.body;
    }
    // None of the answers may leave a partly read user behind.
    EXPECT_FALSE(account.userInfo.Get());

    server.Answer("/*", {.status = 500, .body = R"({"code":9})"});
    Run(LumbraGetTokenCommand());
    // With an HTTP error the body is not consulted: its code 9 does not appear.
    EXPECT_THAT(TakeError(), testing::MatchesRegex("httpCode:500,httpmessage:.+,sdkCode:0,sdkmessage:"));
    EXPECT_TRUE(ConsoleHas("url result:ProtocolError"));
}

TEST_F(Requests, KeepTheirOwnNameWhenTheyOverlap) {
    service.AddUser(kPhone, false);
    // Holds back just the registration, so the code request sent after it finishes first.
    server.Tamper([](const auto& request, auto& reply) { reply.stall = request.path.ends_with("register"); });
    sdk.SendCommand(LumbraRegisterOrLoginCommand(Op::passwordRegister, kPhone, "p", std::nullopt));
    sdk.SendCommand(LumbraGetCodeCommand(SendCodeOp::Login, kPhone));
    RunUntil([&] { return account.SendCode.Get() != nullptr; });
    server.Release();
    Settle();
    // The late answer must still be treated as that of the registration, although another request
    // has started since.
    EXPECT_THAT(TakeError(), HasSubstr("sdkCode:100002,sdkmessage:该账户已注册过了，请登录"));
    // The name stays that of the request started last, even after the older one has ended.
    EXPECT_EQ(sdk.Get<NetworkRequestSystem>().GetRequestApi(), "sendCode");
}

TEST_F(Requests, TimeOutAndEndWithTheirHost) {
    server.Answer("/*", {.stall = true});
    sdk.SendCommand(LumbraGetCodeCommand(SendCodeOp::Login, kPhone));
    RunUntil([&] { return server.StalledCount() == 1; });
    // Runs into the time limit without waiting. No answer came, so the HTTP code is 0.
    engine::net::Network::SkipTime(30);
    Settle();
    EXPECT_THAT(TakeError(), StartsWith("httpCode:0"));

    sdk.SendCommand(LumbraGetCodeCommand(SendCodeOp::Login, kPhone));
    // The request ends with its host and leaves no error.
    engine::DestroyImmediate(&host->Owner());
    Settle();
    EXPECT_EQ(TakeError(), "");
}

TEST_F(Requests, ThatCannotBeMadeThrowAndSendNothing) {
    // Built while all settings are in order, so the failures further down come from running it.
    const LumbraGetCodeCommand getCode(SendCodeOp::Login, kPhone);
    EXPECT_THROW(LumbraSDKApi::DeleateUser(), base::InvalidOperationError);
    EXPECT_THROW(LumbraSDKApi::RetryiOSPay("{}", "t"), base::InvalidOperationError);
    // The fourth argument is the language, which the order needs for its locale and currency:
    // schinese becomes zh-CN and CNY in the Steam test below. There is no entry for korean.
    EXPECT_THROW(LumbraSDKApi::SteamInitTxn("t", "s", "0", "korean", "gems", "p", 1, 1, ""), base::KeyNotFoundError);
    EXPECT_THROW(LumbraSDKApi::SteamFinalizeTxn("t", std::nullopt, "0"), base::ArgumentNullError);

    // The line break would begin another header, so the request must not be built.
    account.tokenData.Set(std::make_shared<AccountTokenData>(AccountTokenData{"a\r\nInjected: 1"}));
    EXPECT_THROW(Run(LumbraGetTokenCommand()), base::ArgumentError);
    SdkSettings::appId.Set("c2hvcnQ=");
    // Nothing is run here: the constructor itself throws.
    EXPECT_THROW(LumbraCheckRealNameCommand("张三", "1"), base::Exception);

    // The host, the address and the host's existence are taken away in turn. The first two are
    // restored before the next step, so each failure has one cause.
    host->Owner().SetActive(false);
    EXPECT_THROW(Run(getCode), base::InvalidOperationError);
    host->Owner().SetActive(true);
    LumbraSDKArchitecture::sdkRequestUrlV2.clear();
    EXPECT_THROW(Run(getCode), base::InvalidOperationError);
    LumbraSDKApi::UpdateSdkUrl(server.Url("/"));
    engine::DestroyImmediate(host);
    EXPECT_THROW(Run(getCode), base::InvalidOperationError);

    Settle();
    // Covers all the attempts above, after time for a stray request to arrive.
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(Requests, ForSteamAreSignedByTheirSortedValues) {
    LumbraSDKApi::SteamInitTxn("T1", "765", "1", "schinese", "宝石", "gems", 60, 600, "x");
    Settle();
    // The amount 60 goes out as game_money, and 600 as both pay_money and money. The address is
    // sent empty.
    EXPECT_EQ(service.LastPayload(),
              R"({"out_trade_no":"T1","steam_id":"765","is_sand_box":"1","extension_info":"x","language":"zh-CN",)"
              R"("currency":"CNY","product_id":"gems","subject":"宝石","usersession":"client","ipaddress":"",)"
              R"("game_money":60,"pay_money":600,"money":600})");
    LumbraSDKApi::SteamFinalizeTxn("T1", "765", "1");
    Settle();
    EXPECT_TRUE(ConsoleHas("Other Request:steamFinalizeTxn"));
    EXPECT_EQ(TakeError(), "");

    // The call is the same as the one just accepted and only the key differs, so the error shows
    // that the signature is checked.
    SdkSettings::appKey.Set("AAAAAAAAAAAAAAAAAAAAAA==");
    LumbraSDKApi::SteamFinalizeTxn("T1", "765", "1");
    Settle();
    EXPECT_NE(TakeError(), "") << "the service should notice another key";
}

class Payments : public support::AccountTest {
protected:
    Payments() {
        SignIn();
        // Messages are appended without a separator, so a repeated one would show too.
        sdk.events.Register<ErrorMsg>([this](const ErrorMsg& error) { errors += error.msg; });
    }

    static void Order(PayType type, const char* tradeNo) {
        LumbraSDKApi::androidPay(type, "宝石", "gems", tradeNo, std::nullopt, "sign", 60, 600, true, true, "http://n/");
    }
    [[nodiscard]] Status CurrentStatus() const { return sdk.Get<LumbraPaymentModel>().CurrentPaymentStatus.Get(); }

    support::JavaMachine java;
    std::string errors;
};

TEST_F(Payments, ReachTheWalletAndTimeOutAfterAMinute) {
    // Contains one field the wallet doesn't know and lacks three that it needs. The call below
    // drops the first, sends the others empty and turns the number 17 into text.
    server.Serve("/payment/v1/thirdPayment/wxPay",
                 R"({"code":200,"data":{"sign":"s","timestamp":17,"other":1,"appid":"a"}})");
    Order(PayType::WechatPay, "T1");
    // The status is set at once, before the answer is in.
    EXPECT_EQ(CurrentStatus(), Status::RequestingOrder);
    Settle();
    EXPECT_EQ(
        LastRequest().body,
        R"({"subject":"宝石","product_id":"gems","game_id":"1","out_trade_no":"T1","extension_info":"",)"
        R"("order_sign":"sign","is_sand_box":"1","game_money":60,"pay_money":600,"money":600,"notify_url":"http://n/"})");
    EXPECT_EQ(java.TakeCalls(),
              R"(androidPay[2, T1, 600, true, {"appid":"a","partnerid":"","prepayid":"","package":"",)"
              R"("noncestr":"","timestamp":"17","sign":"s"}])");

    // Stops just short of the sixty seconds; the next step ends at 60.1.
    Advance(59.9);
    EXPECT_EQ(CurrentStatus(), Status::WaitingForPayment);
    Advance(0.2);
    EXPECT_EQ(CurrentStatus(), Status::Timeout);
    EXPECT_EQ(errors, "支付超时，请稍后重试");
    EXPECT_TRUE(ConsoleHas("[LumbraPayment] 支付超时 (60秒)，订单号: T1"));

    // A timeout must not block the order number, so the same order reaches the wallet again.
    Order(PayType::WechatPay, "T1");
    Settle();
    EXPECT_THAT(java.TakeCalls(), StartsWith("androidPay[2, T1")) << "a retry gets the very same answer";
}

TEST_F(Payments, IgnoreTheAnswerAndTheTimerOfASupersededOrder) {
    Order(PayType::AliPay, "T1");
    Settle();
    EXPECT_EQ(java.TakeCalls(), "androidPay[1, T1, 600, true, order-T1]");

    // Both new orders are left open, while the timer of T1 is still running.
    server.Tamper([](const auto&, auto& reply) { reply.stall = true; });
    Order(PayType::AliPay, "T2");
    Order(PayType::AliPay, "T3");
    // The timer of T1 would have run out by now. It must not mark the newer order as timed out.
    Advance(61);
    EXPECT_EQ(CurrentStatus(), Status::RequestingOrder);
    server.Release();
    Settle();
    // The answers to T2 and T3 are both released, but only the latest order may reach the wallet.
    EXPECT_EQ(java.TakeCalls(), "androidPay[1, T3, 600, true, order-T3]");
    EXPECT_EQ(errors, "");
}

TEST_F(Payments, GoNoFurtherWithoutAnOrder) {
    // A success without data, so no order can be read from it.
    server.Serve("/*", R"({"code":200})");
    for (const PayType type : {PayType::AliPay, PayType::WechatPay, PayType::QooPay}) {
        Order(type, "T");
        Settle();
    }
    LumbraSDKApi::iOSPay("gems", "T", "", "", 1, 1, "", false);
    Settle();
    // Two messages run together, 支付订单号为空 and 支付数据异常: not every failed order raises one.
    EXPECT_EQ(errors, "支付订单号为空支付数据异常");
    EXPECT_EQ(LastRequest().path, "/payment/v1/thirdPayment/");
    // The status does not move on to waiting for the payment, as the wallet was never called.
    EXPECT_EQ(CurrentStatus(), Status::RequestingOrder);
    EXPECT_EQ(java.TakeCalls(), "");
}

}  // namespace
}  // namespace lumbra::LumbraSDK
