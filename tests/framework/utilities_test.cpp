#include <algorithm>
#include <map>

#include <gmock/gmock.h>

#include "engine/application.h"
#include "engine/data/data_file.h"
#include "framework/error.h"
#include "framework/guards.h"
#include "framework/reuse/args.h"
#include "framework/reuse/pools.h"
#include "framework/reuse/singleton.h"
#include "framework/shared_array.h"
#include "framework/ui/ui_fit.h"
#include "framework/util/device.h"
#include "framework/util/number_string_cache.h"
#include "framework/util/shared_variable.h"
#include "framework/util/strings.h"
#include "framework/util/util.h"
#include "support/framework/framework_test.h"

namespace lumbra {
namespace {

using Framework::RuntimeConfiguration;
using Utilities = support::FrameworkTest;

TEST(ErrorValue, ItsTextIsTheMessageAndTheStack) {
    const std::optional<Error> empty = "";
    EXPECT_TRUE(empty);
    EXPECT_EQ(base::ToText(Error("x", "y")), "x\ny");
    EXPECT_EQ(std::string(Error("x", "y")), "x");
    EXPECT_THAT(Error("x", "dropped").WithStackTrace().ToString(), testing::ContainsRegex("^x\nat [^\n]*TestBody"));
}

TEST(Guards, CallOnlyWhatIsAlive) {
    auto target = std::make_unique<base::Object>();
    std::string heard;
    const auto action =
        base::Bind(target.get(), [&](int n, const std::string& text) { heard += text + char('0' + n); });
    EXPECT_TRUE(Safe::CallATT(action, 1, "a"));
    EXPECT_TRUE(Safe::CallD(action, ObjectArray{2, "b"}));
    EXPECT_THROW(Safe::CallD(action, ObjectArray{2}), base::ArgumentError);
    target.reset();
    EXPECT_FALSE(Exec::Ex(action, 3, "c"));
    EXPECT_FALSE(Safe::CallA({}));
    EXPECT_EQ(heard, "a1b2");
}

TEST(Guards, GiveDefaultsWhereContainersWouldFail) {
    std::vector list{5, 6};
    EXPECT_TRUE(Safe::Set(list, 1, 7));
    EXPECT_FALSE(Safe::Set(&list, 2, 8));
    for (const auto& [index, item] : {std::pair{-1, 0}, {1, 7}, {2, 0}}) EXPECT_EQ(Safe::Get(list, index), item);
    EXPECT_EQ(Safe::Get(std::optional<std::vector<int>>(), 0), 0);
    EXPECT_TRUE(Safe::Get(ObjectArray(), 0).IsAbsent());

    std::map<std::string, int> dict{{"", 1}, {"k", 2}};
    EXPECT_TRUE(Safe::Set(dict, "k", 3));
    for (const auto& [key, value] : {std::pair{"", 0}, {"k", 3}, {"x", 0}}) EXPECT_EQ(Safe::Get(dict, key), value);
    EXPECT_FALSE(Safe::Set(static_cast<decltype(dict)*>(nullptr), "k", 1));
}

TEST(Pools, GiveTheOldestMatchOrElseTheNewest) {
    DefaultPool<int> numbers(4);
    numbers.Add({1, 2, 3, 4, 5});
    const auto none = [](int) { return false; };
    EXPECT_EQ(numbers.Get([](int n) { return n % 2 == 0; }), 2);
    EXPECT_EQ(numbers.Get(none, false), 0);
    EXPECT_EQ(numbers.Get(none, true), 5);
    EXPECT_EQ(numbers.Get({}, false), 4);

    NewPool<int> objects(0);
    const auto made = objects.Get();
    objects.Add(made);
    EXPECT_EQ(objects.Get(), made);
    EXPECT_NE(objects.Get(), made);

    const auto bag = ArgsPool::Get();
    bag->SetInt(3, 5);
    EXPECT_EQ(bag->GetUint(3, 9), 9U);
    ArgsPool::Release(bag);
    ArgsPool::Release(bag);
    EXPECT_EQ(ArgsPool::Get(), bag);
    EXPECT_EQ(bag->GetInt(3, -1), -1);
    EXPECT_NE(ArgsPool::Get(), bag);
}

TEST(Singletons, TheHookHearsOfEachOnceAndMayAskForIt) {
    int heard = 0;
    SingletonEvent::newEvent = [&](IResetable* made) {
        ++heard;
        EXPECT_EQ(made, &SharedVariable::Instance());
    };
    EXPECT_EQ(&SharedVariable::Instance(), &Singleton<SharedVariable>::Instance());
    EXPECT_EQ(heard, 1);
}

TEST(TextHelpers, WeighUtf16UnitsAndNeverSplitACharacter) {
    const std::tuple<std::string_view, int, std::string_view> cases[] = {
        {"一二三四", 5, "一二"}, {"aé一", 2, "aé"}, {"a😀", 4, "a"}, {"a😀", 5, "a😀"}, {"一", 1, ""}};
    for (const auto& [text, limit, start] : cases) {
        EXPECT_EQ(Util::Trim(text, limit, 2, 1), start);
        EXPECT_EQ(Util::IsLenthLegal(text, limit, 2, 1), start == text);
    }
}

TEST(TextHelpers, MatchFormatAndDigest) {
    EXPECT_TRUE(Util::ContainsSensitive("ein ÄRGER", {"x*", "är.er"}));
    EXPECT_TRUE(Util::ContainsSensitive("敏一感", {"^敏.感$"}));
    EXPECT_FALSE(Util::ContainsSensitive("abc", {"x*", ""}));
    EXPECT_THROW((void)Util::ContainsSensitive("abc", {"("}), base::ArgumentError);

    EXPECT_EQ(Strings::UnescapeFormat("{0}\\n", "\\u4E2D"), "中\n");
    for (int n = 0; n < 250; ++n) ASSERT_EQ(NumberStringCache::Get(n % 125), std::to_string(n % 125));
    EXPECT_EQ(Util::GetMd5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Util::GetMd5Hash(""), std::nullopt);
    EXPECT_EQ(Util::Combine({"a\\b", "c"}), "a\\b/c");
    EXPECT_TRUE(Util::LessEqual(1.00005F, 1) && !Util::LessThan(1, 1.00005F) && Util::LessThan(1, 1.001F));
}

TEST_F(Utilities, DescribeTheDeviceAndItsBuiltInFolder) {
    const std::string info = DeviceInfo::GetInfo();
    EXPECT_EQ(std::count(info.begin(), info.end(), '\n'), 13);
    engine::Application::SetPackagePath("/app.apk");
    EXPECT_EQ(Util::ToBuiltInPath("x", RuntimeConfiguration::Platform::Android), "jar:file:///app.apk!/assets/x");
    EXPECT_EQ(Util::ToBuiltInPath("x", RuntimeConfiguration::Platform::iOS), builtin / "x");
}

TEST_F(Utilities, TheConfigurationIsReadFromDataAndAnswersOnceInitialised) {
    const auto asset = engine::ReadDataAsset({.name = "configuration", .text = R"(
        type: RuntimeConfiguration
        publisher: U8Combine
        urls: [a, ""]
        bools: [{key: "", val: true}]
        strings: [{key: k, val: first}, {key: k, val: second}]
    )"});
    auto& configuration = dynamic_cast<RuntimeConfiguration&>(*asset);
    EXPECT_EQ(configuration.publisher, RuntimeConfiguration::Publisher::U8Combine);
    EXPECT_EQ(configuration.GetString("k", "default"), "default");
    configuration.Init();
    EXPECT_EQ(configuration.GetString("k", "default"), "second");
    EXPECT_EQ(configuration.GetInt("k", 7), 7);
    EXPECT_FALSE(configuration.GetBool("", false));
    configuration.Trim();
    EXPECT_EQ(configuration.urls.size() + configuration.bools.size() + configuration.strings.size(), 3U);
}

TEST_F(Utilities, ARectangleIsFittedWithItsProportionsKept) {
    using engine::Vector2;
    const auto rectangle = [](Vector2 size) {
        const auto made = engine::SceneObject::Create()->AddComponent<engine::ui::RectangleTransform>();
        made->SetSize(size);
        return made;
    };
    const std::tuple<UIFit::Fit, Vector2, std::optional<Vector2>, Vector2> cases[] = {
        {UIFit::Fit::Fit, {100, 50}, Vector2{400, 400}, {400, 200}},
        {UIFit::Fit::Fill, {100, 50}, Vector2{400, 400}, {800, 400}},
        {UIFit::Fit::Fit, {200, 100}, Vector2{100, 100}, {100, 50}},
        {UIFit::Fit::Fill, {0, 50}, Vector2{400, 400}, {0, 50}},
        {UIFit::Fit::Fill, {100, 50}, std::nullopt, {100, 50}}};
    for (const auto& [mode, size, targetSize, expected] : cases) {
        const auto own = rectangle(size);
        const auto fit = own->Owner().AddComponent<UIFit>();
        fit->fit = mode;
        if (targetSize) fit->target = rectangle(*targetSize);
        Step();
        EXPECT_EQ(own->Size(), expected);
    }
}

}  // namespace
}  // namespace lumbra
