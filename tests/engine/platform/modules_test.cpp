#include "engine/platform/modules.h"

#include <gmock/gmock.h>

#include "base/files/files.h"
#include "base/reflection/type_info.h"
#include "base/text/strings.h"
#include "engine/scene/scene_object.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

using ModulesTest = support::EngineTest;

TEST_F(ModulesTest, AModuleBringsItsComponentsAndIsEnteredOnce) {
    const auto image = base::ReadFile(GREETER_MODULE);
    ASSERT_FALSE(base::FindType("Test.Greeter"));
    Modules::Load("Greeter", image);
    Modules::Load("Greeter", image);

    ASSERT_TRUE(base::FindType("Test.Greeter"));
    SceneObject::Create()->AddComponent(*base::FindType("Test.Greeter"));
    EXPECT_EQ(ConsoleText(), "entered\nGreetings from a module\n");
    EXPECT_THROW(Modules::Load("Greeter", image + "newer"), ModuleError);
    // The first module must not be taken for the second.
    EXPECT_THROW(Modules::Load("Outdated", base::ReadFile(OUTDATED_MODULE)), ModuleError);
}

TEST_F(ModulesTest, ABadImageThrows) {
    const auto image = base::ReadFile(OUTDATED_MODULE);
    const std::pair<std::string, const char*> cases[] = {
        {"", "not a whole"},
        {std::string(5000, 'x'), "not a whole"},
        {image.substr(0, 100), "not a whole"},
        {image.substr(0, 1000), "not a whole"},
        {base::Replace(image, "EngineModuleMain", "EngineModuleMaim"), "no entry point"},
        {image, "built against interface 0"},
    };
    for (const auto& [bytes, reason] : cases) {
        EXPECT_THAT([&] { Modules::Load("Bad", bytes); },
                    testing::ThrowsMessage<ModuleError>(testing::HasSubstr(reason)));
    }
    EXPECT_FALSE(Modules::IsLoaded("Bad"));
}

TEST(ModuleMetadata, MustNameTheModuleAndItsInterface) {
    using enum MetadataResult;
    const auto image = Modules::WriteMetadata("Core");
    const std::pair<std::string, MetadataResult> cases[] = {
        {image, Ok},
        {image + "more\n", Ok},
        {"", BadImage},
        {image.substr(0, image.size() - 2), BadImage},
        {Modules::WriteMetadata("Other"), WrongModule},
        {Modules::WriteMetadata("Core", Modules::kInterfaceVersion + 1), WrongVersion},
    };
    for (const auto& [bytes, result] : cases) EXPECT_EQ(Modules::LoadMetadata("Core", bytes), result) << bytes;
}

}  // namespace
}  // namespace engine
