package com.lumbra.test;

import android.content.Context;
import com.lumbra.engine.PlayerActivity;
import java.lang.ref.WeakReference;

/** What the bridge's own tests call. */
public class Probe {
    private static WeakReference<Probe> latest;

    public final String name;

    public Probe(String name) {
        this.name = name;
        latest = new WeakReference<>(this);
    }

    public static boolean isCollected() {
        System.gc();
        return latest.get() == null;
    }

    public String describe(long a, int b, boolean c, float d, double e, String f) {
        return name + " " + a + " " + b + " " + c + " " + d + " " + e + " " + f;
    }

    public static String kind(Object value) { return "object"; }
    public static String kind(Context value) { return "context"; }
    public static String kind(int value) { return "int"; }
    public static String kind(long value) { return "long"; }

    public static String echo(String text) { return text; }
    public static int codePoints(String text) { return text.codePointCount(0, text.length()); }
    public static double half(double value) { return value / 2; }

    public static void fail() {
        throw new IllegalStateException("on purpose");
    }

    public static void sendFromThread(String object, String method, String text) throws InterruptedException {
        Thread sender = new Thread(() -> PlayerActivity.sendMessage(object, method, text));
        sender.start();
        sender.join();
    }
}
