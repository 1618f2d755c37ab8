package android.app;

/** A stand-in that reports the memory a test gives it. */
public class ActivityManager {
    public static class MemoryInfo {
        public long availMem;
    }

    private static long available;

    public static void setAvailable(long bytes) {
        available = bytes;
    }

    public void getMemoryInfo(MemoryInfo info) {
        info.availMem = available;
    }
}
