/*
 * Installs a Java runtime that answers classes, objects, calls and fields with a further object of
 * its own kind, so a chain of calls can run on until it reads the memory figure.
 */
#include "support/engine/fake_android_memory.h"

#include "engine/platform/android_bridge.h"

namespace support {
namespace {

using engine::JavaArguments, engine::JavaObject, engine::JavaValue;

/// Every class and every object at once.
class Anything final : public engine::JavaRuntime, public engine::JavaPeer {
public:
    explicit Anything(int64_t bytes) : _bytes(bytes) {}

    JavaObject Class(const std::string&) override { return Another(); }
    JavaObject New(const std::string&, const JavaArguments&) override { return Another(); }
    JavaValue Call(const std::string&, const JavaArguments&) override { return Another(); }
    // This one field ends the chain, with a number.
    JavaValue Get(const std::string& field) override { return field == "availMem" ? JavaValue(_bytes) : Another(); }

private:
    // Passes the figure on, so it is the same at any depth.
    [[nodiscard]] JavaObject Another() const { return JavaObject(std::make_shared<Anything>(_bytes)); }

    int64_t _bytes;
};

}  // namespace

FakeAndroidMemory::~FakeAndroidMemory() { engine::AndroidBridge::Install(nullptr); }

void FakeAndroidMemory::Set(int64_t bytes) { engine::AndroidBridge::Install(std::make_shared<Anything>(bytes)); }

}  // namespace support
