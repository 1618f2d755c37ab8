// What the thread sanitizer is not to report in the player, the one program of the project that opens a window.

/// The system's software renderer, which draws a window where there is no graphics card, is not instrumented: the
/// sanitizer sees its threads lock and wake, but not how they hand over, and takes the teardown of its objects for a
/// race. It is loaded and unloaded with the window, so it cannot be left out by its name as a library.
extern "C" const char* __tsan_default_suppressions() { return "race:swrast_dri.so\n"; }
