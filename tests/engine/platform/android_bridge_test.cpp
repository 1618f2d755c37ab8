/*
 * Checks the bridge between C++ and Java in both directions. The fixture starts a Java machine and
 * looks up a probe class, whose methods echo arguments, name the chosen overload, fail on purpose
 * or send messages from a thread of their own. Calls go out through JavaObject handles and return
 * as C++ values or as JavaError. Messages from Java wait for the next frame, where a component's
 * reflected method receives them by name.
 */
#include "engine/platform/android_bridge.h"

#include <thread>

#include <gmock/gmock.h>

#include "base/reflection/type_builder.h"
#include "engine/loop/loop.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "support/engine/engine_test.h"
#include "support/engine/fake_android_memory.h"
#include "support/engine/java_machine.h"

namespace engine {
namespace {

constexpr const char* kProbe = "com.lumbra.test.Probe";

TEST(AndroidBridge, IsAbsentUntilOneIsInstalled) {
    EXPECT_FALSE(AndroidBridge::IsPresent());
    // Without a bridge the call throws rather than reporting 0 bytes, which a caller could take
    // for a real value.
    EXPECT_THROW((void)AndroidBridge::AvailableMemory(), JavaError);
    const support::FakeAndroidMemory memory(123);
    EXPECT_EQ(AndroidBridge::AvailableMemory(), 123);
}

class JavaBridgeTest : public support::EngineTest {
protected:
    // Declared before probe, because looking up the class needs the running machine. Members are
    // destroyed in reverse, so the handle goes first.
    support::JavaMachine machine;
    JavaObject probe = AndroidBridge::Class(kProbe);
};

TEST_F(JavaBridgeTest, CarriesValuesBothWays) {
    const auto object = AndroidBridge::New(kProbe, {"p"});
    EXPECT_EQ(object.Get<std::string>("name"), "p");
    // 1 << 40 does not fit into 32 bits, so a long cut to an int would show. 1.5 and 2.25 are
    // exact in binary and print without rounding.
    EXPECT_EQ(object.Call<std::string>("describe", {int64_t{1} << 40, -2, true, 1.5f, 2.25, JavaValue()}),
              "p 1099511627776 -2 true 1.5 2.25 null");
    EXPECT_EQ(probe.Call<double>("half", {3.0}), 1.5);

    // The explicit length keeps the zero byte: 3 + 1 + 4 = 8 bytes. Java stores the emoji as two
    // UTF-16 units, yet it counts as one of 3 code points.
    const std::string text("区\0😀", 8);
    EXPECT_EQ(probe.Call<int>("codePoints", {text}), 3);
    EXPECT_EQ(probe.Call<std::string>("echo", {text}), text);
    EXPECT_EQ(probe.Call<std::optional<std::string>>("echo", {JavaValue()}), std::nullopt);

    // The C++ type of the argument picks the Java overload, so 1 and int64_t{1} must not be
    // treated alike.
    const std::pair<JavaValue, const char*> overloads[] = {
        {1, "int"}, {int64_t{1}, "long"}, {"text", "object"}, {AndroidBridge::CurrentContext(), "context"}};
    for (const auto& [argument, kind] : overloads) EXPECT_EQ(probe.Call<std::string>("kind", {argument}), kind);
}

TEST_F(JavaBridgeTest, ThrowsWhatGoesWrongAndGoesOn) {
    EXPECT_THAT([&] { probe.Call("fail"); }, testing::ThrowsMessage<JavaError>(testing::HasSubstr("on purpose")));
    EXPECT_THROW((void)AndroidBridge::Class("com.lumbra.Missing"), JavaError);
    EXPECT_THROW((void)AndroidBridge::New(kProbe), JavaError);
    EXPECT_THROW(probe.Call("missing"), JavaError);
    EXPECT_THROW(probe.Call("echo", {1}), JavaError);
    EXPECT_THROW(probe.Call("half", {JavaValue()}), JavaError);
    EXPECT_THROW(probe.Call<int>("echo", {"text"}), JavaError);
    // The name belongs to an instance, and probe stands for the class.
    EXPECT_THROW((void)probe.Get<std::string>("name"), JavaError);
    EXPECT_THROW((void)probe.Get<int>("missing"), JavaError);
    EXPECT_THROW(AndroidBridge::CurrentActivity().Call<JavaObject>("getSystemService", {"none"}).Call("x"), JavaError);
    // JNI keeps a thrown exception pending until it is cleared, so this call works only if each
    // failure above cleaned up after itself.
    EXPECT_EQ(probe.Call<std::string>("echo", {"fine"}), "fine");
}

TEST_F(JavaBridgeTest, ReleasesAnObjectWithItsLastHandle) {
    auto object = AndroidBridge::New(kProbe, {"p"});
    // Passing the object as an argument must not leave a reference behind that keeps it alive
    // later.
    EXPECT_EQ(probe.Call<std::string>("kind", {object}), "object");
    EXPECT_FALSE(probe.Call<bool>("isCollected"));
    object = {};
    EXPECT_TRUE(probe.Call<bool>("isCollected"));
}

TEST_F(JavaBridgeTest, ReadsTheAvailableMemoryOnAnyThread) {
    // Five GiB exceed 32 bits, so a narrowed value would differ.
    constexpr int64_t kBytes = int64_t{5} << 30;
    AndroidBridge::Class("android.app.ActivityManager").Call("setAvailable", {kBytes});
    // A new native thread is unknown to the Java machine until it is attached, and the bridge has
    // to see to that itself.
    std::thread([&] { EXPECT_EQ(AndroidBridge::AvailableMemory(), kBytes); }).join();
}

struct Receiver : Component {
    // Messages name their method as text, so Take has to be registered under that name to be
    // found.
    static void Reflect(base::TypeBuilder<Receiver>& type) { type.Base<Component>().Method<&Receiver::Take>("Take"); }
    // Records a marker instead of the text when called on a wrong thread, so the comparison of the
    // list fails.
    void Take(const std::string& text) { taken.push_back(Loop::IsMainThread() ? text : "off the main thread"); }
    std::vector<std::string> taken;
};

TEST_F(JavaBridgeTest, DeliversMessagesInOrderOnTheMainThread) {
    base::Register<Receiver>("Test.Receiver");
    const auto receiver = SceneObject::Create("Inbox")->AddComponent<Receiver>();
    probe.Call("sendFromThread", {"Inbox", "Take", "一"});
    probe.Call("sendFromThread", {"Nobody", "Take", "lost"});
    probe.Call("sendFromThread", {"Inbox", "Take", JavaValue()});
    // Nothing may arrive before a frame runs, although the messages were sent from another thread.
    EXPECT_TRUE(receiver->taken.empty());

    Step();
    // The message to the unknown object is dropped without holding up the one behind it, and a
    // null text arrives as an empty string.
    EXPECT_THAT(receiver->taken, testing::ElementsAre("一", ""));
    EXPECT_EQ(ConsoleText(LogType::Warning), "The message Take to Nobody has no receiver\n");
}

}  // namespace
}  // namespace engine
