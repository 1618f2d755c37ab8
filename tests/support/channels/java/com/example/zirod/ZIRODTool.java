package com.example.zirod;

import android.content.Context;
import com.lumbra.test.Calls;

/** DouYin's analytics. */
public class ZIRODTool {
    public static ZIRODTool GetInstance() {
        Calls.record("GetInstance");
        return new ZIRODTool();
    }

    public String InitSDK(Context context, String appId, String channel) {
        return "started " + (context != null) + " " + appId + " " + channel;
    }

    public String OnEventRegister(String name, boolean state) { return "registered " + name + " " + state; }

    public void OnEventPurchase(String type, String name, String id, int number, String channel, String currency,
                                boolean successful, int amount) {
        Calls.record("OnEventPurchase", type, name, id, number, channel, currency, successful, amount);
    }

    public void OnGameAddiction(String name, String value) { Calls.record("OnGameAddiction", name, value); }
}
