package android.content;

import android.app.ActivityManager;

/** A stand-in with only what the engine asks of it. */
public class Context {
    public Object getSystemService(String name) {
        return name.equals("activity") ? new ActivityManager() : null;
    }
}
