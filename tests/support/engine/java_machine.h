#pragma once

namespace support {

/// While it lives, the Android bridge leads to a real virtual machine that holds the classes of
/// tests/support/<library>/java. A misuse of JNI fails the test. The machine itself lasts as long as the process.
class JavaMachine {
public:
    JavaMachine();
    JavaMachine(const JavaMachine&) = delete;
    ~JavaMachine();
};

}  // namespace support
