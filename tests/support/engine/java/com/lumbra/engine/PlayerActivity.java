package com.lumbra.engine;

import android.content.Context;

/** The app's activity, as far as the engine knows it. */
public class PlayerActivity extends Context {
    public static final PlayerActivity currentActivity = new PlayerActivity();
    public static final Context currentContext = currentActivity;

    static {
        System.load(System.getProperty("engine.library"));
    }

    public static native void sendMessage(String object, String method, String text);
}
