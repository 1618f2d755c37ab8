#pragma once

#include <string>

namespace support {

/// While it lives, the Android bridge leads to a real virtual machine that holds the classes of
/// tests/support/<library>/java. A misuse of JNI fails the test. The machine itself is made once, and shut down at
/// exit.
class JavaMachine {
public:
    JavaMachine();
    JavaMachine(const JavaMachine&) = delete;
    ~JavaMachine();

    /// What the stand-ins have given to com.lumbra.test.Calls since the last time: "method[a, b]" for each call.
    [[nodiscard]] static std::string TakeCalls();
};

}  // namespace support
