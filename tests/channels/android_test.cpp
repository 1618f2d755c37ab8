/*
 * Tests the Android channel in both directions. Callbacks puts a receiver component on a scene
 * object, posts message text to it and compares the launcher events found after one frame step.
 * AndroidSide adds a Java machine, so calls made through the interface reach it and its answers
 * come back through the same receiver, some frames later. The receiver has to exist before a
 * message is posted, and again after a restart.
 */
#include <gmock/gmock.h>

#include "base/crypto/encoding.h"
#include "base/json.h"
#include "channels/android/vexa_callback_listerner.h"
#include "channels/android/vexa_sdk_interface.h"
#include "channels/android/zirod_manage.h"
#include "engine/application.h"
#include "framework/log/rd.h"
#include "support/channels/channel_test.h"
#include "support/engine/java_machine.h"

namespace lumbra {
namespace {

using testing::HasSubstr;
using testing::Not;
using Vexa = VexaSdkInterface;

// The data goes in as a string, so JSON given here is escaped and nested as text. The key is
// written even when data is empty, which is why the messages that lack a field are spelled out by
// hand.
std::string Message(const char* type, int code, const std::string& data = "") {
    return base::Json{{"callbackType", type}, {"code", code}, {"data", data}}.dump();
}

// Base64 needs no escaping in JSON, so joining the strings is enough. Wrapped by Message, the user
// ends up as JSON within Base64 within JSON within a JSON string.
std::string QooLogin(const std::string& user) { return R"({"data":")" + base::ToBase64(user) + R"("})"; }

class Callbacks : public support::ChannelTest {
protected:
    Callbacks() { AddReceiver(); }

    // The object's name has to match the target that Deliver posts to.
    static void AddReceiver() { engine::SceneObject::Create("Channel")->AddComponent<VexaCallbackListerner>(); }

    /// Gives the events that the message raises.
    std::string Deliver(const std::string& text, const char* method = "OnVexaSdkCallback") {
        engine::AndroidBridge::PostMessage("Channel", method, text);
        Step();
        return TakeEvents();
    }
};

// Pairs each message with the events it must raise. The code that counts as success depends on the
// type: login needs 10010 and ignores 200, qoologin the other way round. Types are case-sensitive,
// so "Init" raises nothing.
TEST_F(Callbacks, BecomeLauncherEvents) {
    // Without this flag the same logout and qoologout messages ask the application to quit and
    // raise no event, as QuitWhenTheChannelSaysSo shows.
    Game::SetIsManuallyLogout(true);
    const std::string user = R"({"uid":"42","access_token":"t","username":"n"})";
    // Payment events carry the whole message unchanged, whatever its code, and the broken data
    // shows that it isn't parsed on the way.
    const std::string pay = Message("pay", 5, "{broken"), qooPay = Message("qoopay", 0, R"({"data":"d"})");
    // Among the near misses, 4294977306 is 2^32 + 10010, which would pass for 10010 if it were cut
    // to 32 bits. A code given as 10010.0 or as text doesn't count either.
    const std::pair<std::string, std::string> cases[] = {
        {Message("init", 10010), "10010()"},
        {Message("init", 200), ""},
        {Message("Init", 10010), ""},
        {R"({"callbackType":"permissionGranted"})", "10009()"},
        {Message("login", 10010, user), "10011(42, t, n)"},
        {Message("login", 200, user), ""},
        {Message("login", 10010, "true"), ""},
        {Message("login", 10010, R"({"uid":42,"access_token":"t","username":"n"})"), ""},
        {Message("qoologin", 200, QooLogin(R"({"name":"旅人","user_id":"9"})")), "10011(9, 1, 旅人)"},
        {Message("qoologin", 10010, QooLogin(R"({"name":"旅人","user_id":"9"})")), ""},
        {Message("qoologin", 200, QooLogin(R"({"name":"旅人"})")), ""},
        {Message("qoologin", 200, R"({"data":"!"})"), ""},
        {pay, "10013(" + pay + ")"},
        {qooPay, "10019(" + qooPay + ")"},
        {Message("logout", 10010), "10012()"},
        {Message("logout", 200), ""},
        {Message("qoologout", 200), "10012()"},
        {Message("AccountInvalid", 10010), "10012()"},
        {Message("AccountInvalid", 0), ""},
        {Message("accountUnregister", 10010), "10012()"},
        {R"({"callbackType":"init","code":10010.0})", ""},
        {R"({"callbackType":"init","code":"10010"})", ""},
        {R"({"callbackType":"init","code":4294977306})", ""},
        {R"({"callbackType":"permissionGranted","code":null})", ""},
        {R"({"callbackType":"pay","data":null})", ""},
        {R"({"callbackType":null})", ""},
        {"[]", ""},
        {"", ""},
    };
    // One receiver gets all the messages in turn, so a malformed one must leave it able to handle
    // the next.
    for (const auto& [message, events] : cases) EXPECT_EQ(Deliver(message), events) << message;
    // This entry point hands its text on as it is, JSON or not.
    EXPECT_EQ(Deliver("no JSON", "OnU8SdkCallback"), "100001(no JSON)");
    EXPECT_FALSE(engine::Application::IsQuitRequested());
}

// Here the messages raise no event but request a quit. Broken data doesn't hold "quit" back, and
// permissionGranted quits with code 1 although it raises 10009 when it has no code.
TEST_F(Callbacks, QuitWhenTheChannelSaysSo) {
    for (const std::string& message : {Message("exit", 0), Message("quit", 0, "{"), Message("logout", 10010),
                                       Message("qoologout", 200), Message("permissionGranted", 1)}) {
        // Makes sure that the request seen below comes from this message and not from the round
        // before.
        ASSERT_FALSE(engine::Application::IsQuitRequested());
        EXPECT_EQ(Deliver(message), "");
        EXPECT_TRUE(engine::Application::IsQuitRequested()) << message;
        // Clears the quit request. The receiver has to be added again afterwards.
        Restart();
        AddReceiver();
    }
}

TEST_F(Callbacks, LeaveNoSecretInAnyLog) {
    const std::string qooUser = R"({"name":"n","user_id":"9","token":"SECRET"})";
    Deliver(Message("login", 10010, R"({"uid":"42","access_token":"SECRET","username":"n"})"));
    // A token inside an array inside an object has to be masked too, also when the login failed.
    Deliver(Message("login", 1, R"({"more":[{"access_token":"SECRET"}]})"));
    Deliver(Message("geetestView", 10010,
                    R"({"image_token":"SECRET","captcha_code":"SECRET","validate":"SECRET","seccode":"SECRET"})"));
    // The JSON breaks off inside the token, so masking can't rely on parsing the text.
    Deliver(Message("login", 10010, R"({"access_token":"SECRET)"));
    Deliver(Message("qoologin", 200, QooLogin(qooUser)));
    Deliver("access_token=SECRET😀");
    Deliver(R"({"token":"SECRET"})", "OnU8SdkCallback");

    const std::string logs = ConsoleText() + RD::GetLog().value_or("");
    // The Qoo user travels as Base64, where a search for the plain word would miss the token, so
    // the encoded form is searched for as well.
    EXPECT_THAT(logs, Not(testing::AnyOf(HasSubstr("SECRET"), HasSubstr(base::ToBase64(qooUser)))));
    // These checks prove that the messages were logged at all, since an empty log would pass the
    // one above.
    EXPECT_THAT(logs, HasSubstr(R"(OnLoginCallback{"uid":"42","access_token":"***","username":"n"})"));
    EXPECT_THAT(logs, HasSubstr(R"(OnGeetestViewCallback{"image_token":"***")"));
    // Text that isn't JSON is replaced by its length in UTF-16 units: 12 for "access_token", 1 for
    // "=", 6 for "SECRET" and 2 for the emoji make 21.
    EXPECT_THAT(logs, HasSubstr("jsonstr=(21 characters)"));
}

class AndroidSide : public Callbacks {
protected:
    // The answer comes from another thread after an unknown number of frames, so this runs frames
    // until there is an event. The predicate keeps what it takes, as the events are handed out
    // there.
    std::string AwaitEvent() {
        std::string events;
        RunUntil([&] { return !(events = TakeEvents()).empty(); });
        return events;
    }

    support::JavaMachine java;
};

TEST_F(AndroidSide, AnswersFromItsOwnThreadAfterASceneChange) {
    // The receiver must outlive the change to this empty scene, or the answers below would find
    // nobody.
    builtin.Write("scenes/Ready.yaml", "[]");
    Await(engine::Scenes::LoadAsync("Ready"));

    Vexa::login();
    EXPECT_EQ(AwaitEvent(), "10011(42, secret, 旅人😀)");
    // 2^40 doesn't fit in 32 bits, so a narrowed amount would show. The absent text must arrive in
    // Java as null, and the signature must reach Java but appear as *** in the log.
    Vexa::androidPay(int64_t{1} << 40, "旅人😀", "r", "s", 600, 60, "T1", "宝石", std::nullopt, "e", "u", "SIGN", true);
    EXPECT_EQ(AwaitEvent(), "10013(" + Message("pay", 10010, "T1") + ")");
    EXPECT_EQ(java.TakeCalls(), "pay[1099511627776, 旅人😀, r, s, 600, 60, T1, 宝石, null, e, u, SIGN, true]");
    EXPECT_THAT(*RD::GetLog(),
                HasSubstr("SDK com.vexa.engineasdemo.VexaSdkCenter.pay.(1099511627776, 旅人😀, r, s, 600, 60, "
                          "T1, 宝石, null, e, u, ***, True)"));
}

TEST_F(AndroidSide, GetsEveryCallOfTheChannelBridge) {
    // The Java error reaches the caller, and the call is in the log all the same.
    EXPECT_THROW(Vexa::showGeetestView(), engine::JavaError);
    EXPECT_THAT(*RD::GetLog(), HasSubstr("showGeetestView.()"));
    EXPECT_EQ(Vexa::GetDeviceID(), "device-7");

    Vexa::notifyZone("1", "2", "3", "4");
    // Java takes these two in the opposite order, id first. Further down, getUserInfo drops its
    // argument.
    Vexa::createRole("name", "id");
    Vexa::AccountUnregister(std::nullopt);
    Vexa::openAIHelp("1", "2", "3", "4", "5");
    Vexa::getUserInfo("key");
    EXPECT_EQ(
        java.TakeCalls(),
        "notifyZone[1, 2, 3, 4]createRole[id, name]accountUnregister[null]aiHelpRegister[1, 2, 3, 4, 5]getUserInfo[]");

    // The list compiles only because these functions all have the same type, which is why the
    // calls with arguments stand apart above.
    for (const auto call :
         {Vexa::androidFingerprint, Vexa::androidCheckLogin, Vexa::androidExit, Vexa::stopHeartbeat,
          Vexa::startHeartbeat, Vexa::getSdkType, Vexa::getChannelId, Vexa::isRealNameAuth, Vexa::logout,
          Vexa::accountProtect, Vexa::showAgreementWithLicence, Vexa::showAgreementWithPrivacy}) {
        call();
    }
    EXPECT_EQ(java.TakeCalls(),
              "getFingerprint[]checkLogin[]exit[]stop[]start[]getSdkType[]getChannelId[]isRealNameAuth[]logout[]"
              "accountProtect[]showAgreementWithLicence[]showAgreementWithPrivacy[]");
}

// Four calls on the tool fetch the Java instance just once. InitSDK and OnEventRegister show up as
// console text and not as Java methods.
TEST_F(AndroidSide, GivesTheDouYinToolOnce) {
    auto& douYin = DouYinSDK::ZIROdManage::Instance();
    douYin.InitSDK("app", "channel");
    douYin.OnEventRegister("phone", true);
    douYin.OnEventPurchase("gift", "宝石", "g", 2, "wallet", "¥", true, 6);
    douYin.OnGameAddiction("hour", "1");
    EXPECT_TRUE(ConsoleHas("started true app channel"));
    EXPECT_THAT(ConsoleText(engine::LogType::Error), HasSubstr("registered phone true"));
    EXPECT_EQ(java.TakeCalls(),
              "GetInstance[]OnEventPurchase[gift, 宝石, g, 2, wallet, ¥, true, 6]OnGameAddiction[hour, 1]");
}

}  // namespace
}  // namespace lumbra
