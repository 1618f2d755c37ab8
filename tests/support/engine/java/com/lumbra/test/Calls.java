package com.lumbra.test;

import java.util.Arrays;

/** What the stand-ins for the Android side have been asked. */
public class Calls {
    private static String calls = "";

    public static synchronized void record(String method, Object... arguments) {
        calls += method + Arrays.toString(arguments);
    }

    /** Gives "method[a, b]" for each call since the last time. */
    public static synchronized String take() {
        String taken = calls;
        calls = "";
        return taken;
    }
}
