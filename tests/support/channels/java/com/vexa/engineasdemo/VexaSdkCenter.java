package com.vexa.engineasdemo;

import com.lumbra.engine.PlayerActivity;
import com.lumbra.test.Calls;

/** The channel SDK. Like the real one it answers from a thread of its own. */
public class VexaSdkCenter {
    private static void answer(String type, String data) {
        String message = "{'callbackType':'" + type + "','code':10010,'data':'" + data.replace("'", "\\'") + "'}";
        new Thread(() -> PlayerActivity.sendMessage("Channel", "OnVexaSdkCallback", message.replace('\'', '"'))).start();
    }

    public static void login() { answer("login", "{'uid':'42','access_token':'secret','username':'旅人😀'}"); }

    public static void pay(long uid, String username, String role, String serverId, int totalFee, int gameMoney,
                           String tradeNo, String subject, String body, String extension, String notifyUrl,
                           String orderSign, boolean isFirst) {
        Calls.record("pay", uid, username, role, serverId, totalFee, gameMoney, tradeNo, subject, body, extension,
                     notifyUrl, orderSign, isFirst);
        answer("pay", tradeNo);
    }

    public static String getDeviceId() { return "device-7"; }
    public static void showGeetestView() { throw new IllegalStateException("no activity"); }

    public static void notifyZone(String a, String b, String c, String d) { Calls.record("notifyZone", a, b, c, d); }
    public static void createRole(String id, String name) { Calls.record("createRole", id, name); }
    public static void accountUnregister(String info) { Calls.record("accountUnregister", info); }
    public static void aiHelpRegister(String a, String b, String c, String d, String e) {
        Calls.record("aiHelpRegister", a, b, c, d, e);
    }

    public static void getFingerprint() { Calls.record("getFingerprint"); }
    public static void checkLogin() { Calls.record("checkLogin"); }
    public static void exit() { Calls.record("exit"); }
    public static void stop() { Calls.record("stop"); }
    public static void start() { Calls.record("start"); }
    public static void getSdkType() { Calls.record("getSdkType"); }
    public static void getChannelId() { Calls.record("getChannelId"); }
    public static void isRealNameAuth() { Calls.record("isRealNameAuth"); }
    public static void logout() { Calls.record("logout"); }
    public static void getUserInfo() { Calls.record("getUserInfo"); }
    public static void accountProtect() { Calls.record("accountProtect"); }
    public static void showAgreementWithLicence() { Calls.record("showAgreementWithLicence"); }
    public static void showAgreementWithPrivacy() { Calls.record("showAgreementWithPrivacy"); }
}
