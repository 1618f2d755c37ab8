#pragma once

#include <cstdint>

namespace support {

/// While it lives, the Android bridge is present without a virtual machine and reports so much available memory.
/// For anything more, use `JavaMachine`.
class FakeAndroidMemory {
public:
    explicit FakeAndroidMemory(int64_t bytes) { Set(bytes); }
    FakeAndroidMemory(const FakeAndroidMemory&) = delete;
    ~FakeAndroidMemory();

    void Set(int64_t bytes);
};

}  // namespace support
