/*
 * Builds sprite components from short YAML templates and checks which sprites they load from
 * packed bundles. The fixture packs two plain bundles and one localized bundle before Install, and
 * Make instantiates a component from its fields. Looking up an index or key without a sprite gives
 * null.
 */
#include "assets/sprites/sprite_components.h"

#include "base/reflection/type_info.h"
#include "engine/bundles/bundle.h"
#include "engine/data/data_file.h"
#include "engine/scene/instantiate.h"
#include "support/assets/packed_assets_test.h"

namespace lumbra::Framework::Asset {
namespace {

class SpriteComponents : public support::PackedAssetsTest {
protected:
    SpriteComponents() {
        const std::string png = support::SolidPng();
        packer.Add(BasePath("FolderSingleBundle/a")).AddPicture("12", png).AddPicture("7", png).AddPicture("x", png);
        packer.Add(BasePath("FolderSingleBundle/b")).AddPicture("3", png).AddPicture("4", png);
        packer.Add("Assets/AssetPack/Localization/ChineseSimplified/FolderSingleBundle/a").AddPicture("中", png);
        Install();
    }

    template <class T>
    static Handle<T> Make(const std::string& fields) {
        // Gives for example "IntSpriteDictionary: {bundle: ...}", a template with this single
        // component.
        const std::string yaml = base::TypeOf<T>().Name() + ": {" + fields + "}";
        return engine::Instantiate(engine::ReadTemplate({"test", yaml}))->FindComponent<T>();
    }
};

TEST_F(SpriteComponents, AWholeBundleIsKeyedByNameOrNumber) {
    const auto numbers = Make<IntSpriteDictionary>("bundle: FolderSingleBundle/a");
    // The bundle holds 12, 7 and x. The name x is not a number and is skipped.
    EXPECT_EQ(numbers->sprites.size(), 2u);
    EXPECT_EQ(numbers->GetSprite(12)->Name(), "12");
    EXPECT_TRUE(Make<StringSpriteDictionary>("bundle: FolderSingleBundle/a, multiLan: true")->GetSprite("中"));
    // This component needs the folder in the bundle name, while the Preload components below also
    // accept the bare "a".
    EXPECT_TRUE(Make<StringSpriteDictionary>("bundle: a")->sprites.empty());
}

TEST_F(SpriteComponents, EntriesInheritTheLastBundleAndKeepTheirPlace) {
    // The empty second bundle repeats a, and the fifth asset, past the end of the list, repeats b.
    // The third asset asks b for 7, which it lacks, so its place stays null and the later indexes
    // do not shift.
    const auto list = Make<PreloadIntSpriteList>("bundles: [a, '', b], assets: [12, 7, 7, 3, 4]");
    std::string names;
    // Starts at -1 and ends at 5 to include an index beyond either end.
    for (int i = -1; i <= 5; ++i) names += list->GetSprite(i) ? list->GetSprite(i)->Name() + " " : "- ";
    EXPECT_EQ(names, "- 12 7 - 3 4 - ");

    EXPECT_TRUE(Make<PreloadStringSpriteList>("bundles: [a], assets: [中], multiLan: true")->GetSprite(0));
    EXPECT_TRUE(Make<StringSpriteList>("bundles: [FolderSingleBundle/a], assets: [x]")->GetSprite(0));
    // There is no earlier bundle to inherit.
    EXPECT_FALSE(Make<StringSpriteList>("assets: [x]")->GetSprite(0));
}

TEST_F(SpriteComponents, ARepeatedKeyAndAShortListDoNotEndTheLoading) {
    // The second bundle has no matching asset, and one open bundle is left in the end.
    Make<PreloadAsset>("bundles: [FolderSingleBundle/a, FolderSingleBundle/b], assets: [x]");
    Settle();
    EXPECT_EQ(engine::Bundle::AllOpen().size(), 1u);

    // The second 7 is reported and passed over, and 3 still loads from b.
    const auto map = Make<PreloadIntSpriteDictionary>("bundles: [a, b], assets: [7, 7, 3]");
    EXPECT_TRUE(map->GetSprite(7));
    EXPECT_TRUE(map->GetSprite(3));
    EXPECT_TRUE(ConsoleHas("7 is listed twice"));
}

}  // namespace
}  // namespace lumbra::Framework::Asset
