/*
 * Checks how bundles are saved, opened, searched, released and closed. Tests describe a bundle
 * with BundleWriter, save it to the fixture's single path and open it again, so a second Open in
 * one test overwrites the file under the first bundle. What was loaded is then watched through
 * handles, which test false once their object is gone, through the console's error text and
 * through the lists of loaded objects and open bundles.
 */
#include "engine/bundles/bundle.h"

#include <gmock/gmock.h>

#include "base/exception.h"
#include "base/reflection/type_builder.h"
#include "engine/assets/asset_slot.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"
#include "engine/bundles/bundle_index.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/scene/component.h"
#include "engine/scene/scenes.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr Pixel kRed{255, 0, 0, 255};

// Gives templates and scenes one reference to an asset and one to a scene object, so that tests
// can see such references being resolved and keeping their targets loaded.
struct Poster : Component {
    Handle<Sprite> sprite;
    Handle<SceneObject> next;

    static void Reflect(base::TypeBuilder<Poster>& type) {
        type.Base<Component>().Field<&Poster::sprite>("sprite").Field<&Poster::next>("next");
    }
};

template <class T>
std::vector<std::string> NamesOf(const std::vector<Handle<T>>& assets) {
    std::vector<std::string> names;
    for (const auto& asset : assets) names.push_back(asset->Name());
    return names;
}

class Bundles : public support::EngineTest {
protected:
    // Must run before a template or scene text that says Poster is read, since the text finds the
    // type by this name.
    Bundles() { base::Register<Poster>("Poster"); }

    std::shared_ptr<Bundle> Open(const BundleWriter& writer) {
        writer.Save(path);
        return Bundle::Open(path);
    }

    const std::string path = data / "file";
    // The picture is 8 by 4, so the rectangle {4, 0, 4, 4} used below is its right half and At(7,
    // 3) is its last pixel.
    const std::string png = Texture(8, 4, kRed).ToPng();
};

TEST_F(Bundles, AnythingButAWholeBundleAtTheOffsetGivesNone) {
    const auto writer = BundleWriter("a").DependOn("b").AddText("t", "text").AddScene("S.scene", "[]");
    // Seventeen filler bytes come first, so the bundle starts at offset 17 and nowhere else.
    writer.Save(path, std::string(17, '!'));
    EXPECT_EQ(BundleFile::Read(path, 17), writer.Content());
    // Tries the start of the file, one byte to either side of the true offset, and the largest
    // unsigned long, which wraps round if a length is added to it.
    for (const uint64_t offset : {0ul, 16ul, 18ul, ~0ul}) EXPECT_FALSE(Bundle::Open(path, offset)) << offset;
    EXPECT_FALSE(Bundle::Open(data / "missing"));
    // The folder itself exists but is no file, which must give none just like a missing path.
    EXPECT_FALSE(Bundle::Open(data.Path()));

    const std::string bytes = writer.Content().Serialize();
    // Cuts the bundle short at each length from zero up, then overwrites one byte at a time. A
    // damaged copy may still parse, but not as equal content. This needs serialized bytes that
    // contain no 0xff themselves, or the overwrite would change nothing.
    for (size_t i = 0; i < bytes.size(); ++i) {
        EXPECT_FALSE(BundleFile::Parse(bytes.substr(0, i))) << i;
        std::string damaged = bytes;
        damaged[i] = '\xff';
        EXPECT_NE(BundleFile::Parse(damaged), writer.Content()) << i;
    }
}

TEST_F(Bundles, LoadTheFirstEntryOfANameAndType) {
    // The length is given because a plain C string would end at the zero byte and lose the last
    // two bytes.
    const std::string binary("a\0\xff", 3);
    // Sprite "2" stands before the picture it names, so the order of entries must not matter to
    // references. The last two entries cannot be turned into objects.
    const auto bundle = Open(BundleWriter()
                                 .AddText("twin", binary)
                                 .AddText("twin", "second")
                                 .AddSprite("2", "atlas", {4, 0, 4, 4})
                                 .AddPicture("atlas", png)
                                 .AddTexture("broken", "no picture")
                                 .Add("alien", "UnknownType", ""));

    EXPECT_EQ(bundle->Load<TextAsset>("twin")->Bytes(), binary);
    // AddPicture makes a texture and a sprite of the same name, the texture first, so asking for a
    // plain Object finds the texture.
    EXPECT_EQ(bundle->Load<Object>("atlas"), bundle->Load<Texture>("atlas"));
    EXPECT_EQ(bundle->Load<Sprite>("2")->texture, bundle->Load<Texture>("atlas"));
    EXPECT_EQ(bundle->Load<Sprite>("2")->rect, (Rect{4, 0, 4, 4}));
    EXPECT_EQ(bundle->Load<Sprite>("atlas")->NativeSize(), (Vector2{8, 4}));
    EXPECT_THAT(NamesOf(bundle->LoadAll<Sprite>()), ElementsAre("2", "atlas"));
    // Names are case-sensitive, and a matching name of another type does not count.
    EXPECT_FALSE(bundle->Load<TextAsset>("Twin"));
    EXPECT_FALSE(bundle->Load<Sprite>("twin"));
    // Still empty because nothing so far has had to load "broken", not even LoadAll<Sprite>.
    // Loading everything below is what reports it.
    EXPECT_EQ(ConsoleText(LogType::Error), "");

    // Both twins appear here although Load by name reaches just the first. The two bad entries are
    // left out and do not stop the rest.
    EXPECT_THAT(NamesOf(bundle->LoadAll<Object>()), ElementsAre("twin", "twin", "2", "atlas", "atlas"));
    EXPECT_THAT(ConsoleText(LogType::Error), testing::HasSubstr("broken"));
}

TEST_F(Bundles, ReferencesResolveWhenTheAssetIsLoaded) {
    builtin.Write("resources/stock.png", png);
    // A bare name such as logo is also sought in the bundles depended on, while the part before #
    // picks one bundle or the builtin folder.
    const auto user = Open(BundleWriter("user")
                               .DependOn("art")
                               .AddSprite("early", "logo")
                               .AddSprite("late", "logo")
                               .AddSprite("named", "art#logo")
                               .AddSprite("stock", "builtin#stock")
                               .AddTemplate("loop", "Poster: {next: !asset loop}"));
    // The bundle "art" is not open yet, so the sprite loads without a texture. The other sprites
    // must stay unloaded until it is, or they would not show that the lookup happens on loading.
    EXPECT_FALSE(user->Load<Sprite>("early")->texture);

    // This replaces the file of the first bundle, which must not notice.
    const auto logo = Open(BundleWriter("art").AddTexture("logo", png))->Load<Texture>("logo");
    EXPECT_EQ(user->Load<Sprite>("late")->texture, logo);
    EXPECT_EQ(user->Load<Sprite>("named")->texture, logo);
    EXPECT_TRUE(user->Load<Sprite>("stock")->texture);
    // The template names itself while it is still being loaded. The reference stays empty instead
    // of starting the load again.
    EXPECT_FALSE(user->Load<SceneObject>("loop")->FindComponent<Poster>()->next);
}

TEST_F(Bundles, ClosingKeepsOrDestroysWhatWasLoaded) {
    const auto first = Open(BundleWriter().AddText("t", "text").AddTemplate("row", "{}"));
    // A second bundle from the same file makes objects of its own, so the two can be closed in
    // different ways.
    const auto second = Bundle::Open(path);
    const auto kept = first->LoadAll<Object>();
    const auto destroyed = second->LoadAll<Object>();
    const auto pending = first->LoadAsync("t", base::TypeOf<TextAsset>());

    // Order matters: the first bundle is already closed when CloseAll(true) runs, so its objects
    // survive and those of the second are destroyed.
    first->Close(false);
    Bundle::CloseAll(true);
    EXPECT_TRUE(kept.at(0) && kept.at(1));
    EXPECT_FALSE(destroyed.at(0) || destroyed.at(1));
    // The request was made before the bundle closed but not awaited, and it ends with nothing.
    EXPECT_FALSE(Await(pending));
    EXPECT_THAT(second->LoadAll<Object>(), IsEmpty());
    EXPECT_THAT(Bundle::AllOpen(), IsEmpty());
}

TEST_F(Bundles, ReleasingSparesWhatIsHeldDirectlyOrNot) {
    const auto bundle =
        Open(BundleWriter()
                 .AddPicture("shown", png)
                 .AddPicture("idle", png)
                 .AddTemplate("row", "children: [{RectangleTransform: {}, Poster: {sprite: shown, next: ..}}]"));
    (void)bundle->LoadAll<Object>();
    // From this handle on a child's component, the sprite "shown" and its texture are reached
    // indirectly. Nothing refers to "idle", as the list from LoadAll is dropped.
    auto part = bundle->Load<SceneObject>("row")->FindComponentBelow<Poster>(Inactive::Include);

    Step();
    ReleaseUnusedAssets();
    EXPECT_THAT(NamesOf(LoadedObjects<Texture>()), ElementsAre("shown"));
    EXPECT_EQ(part->sprite->texture->At(0, 0), kRed);

    // Parent and child still refer to each other through "next: ..", and that circle alone must
    // not keep them loaded.
    part.Reset();
    ReleaseUnusedAssets();
    Step(2);
    EXPECT_THAT(LoadedObjects<Poster>(), IsEmpty());
    EXPECT_THAT(LoadedObjects<Texture>(), IsEmpty());
    // The bundle is still open, so a released asset can be loaded afresh.
    EXPECT_TRUE(bundle->Load<Sprite>("idle")->texture);
}

TEST_F(Bundles, APendingOpenEndsInALaterFrameOrWhenForced) {
    BundleWriter().AddText("t", "text").Save(path);
    const PendingBundle awaited = Bundle::OpenAsync(path);
    const PendingBundle forced = Bundle::OpenAsync(path);
    // The later request is forced and finishes at once, without finishing the earlier one. The
    // list of open bundles below therefore has the forced one first.
    EXPECT_TRUE(forced.Force()->Load<TextAsset>("t"));
    EXPECT_FALSE(awaited.IsDone());

    Settle();
    EXPECT_THAT(Bundle::AllOpen(), ElementsAre(forced.Result(), awaited.Result()));
    EXPECT_FALSE(Await(Bundle::OpenAsync(data / "missing")));
}

TEST_F(Bundles, ScenesLoadByPathWhileTheBundleIsOpen) {
    const auto bundle =
        Open(BundleWriter().AddPicture("logo", png).AddScene("Maps/Ready.scene", "- Poster: {sprite: logo}"));
    // The scene is loaded by its full path but named by the part between folder and extension.
    EXPECT_EQ(Await(Scenes::LoadAsync(bundle->ScenePaths().at(0)))->Name(), "Ready");
    EXPECT_EQ(Scenes::FindComponent<Poster>()->sprite->texture->At(7, 3), kRed);

    Await(bundle->CloseAsync(false));
    EXPECT_THROW(Scenes::Load("Maps/Ready.scene"), base::ArgumentError);
}

TEST_F(Bundles, TheIndexListsIndirectDependenciesOnceAndOutlivesItsBundle) {
    // From "a" come "c" and "b"; "b" adds "010" and repeats "c"; "010" leads back to "a", which is
    // not listed as its own dependency.
    const auto bundle = Open(BundleWriter().AddIndex({{"a", {"c", "b"}}, {"b", {"c", "010"}}, {"010", {"a"}}}));
    const auto index = bundle->Load<BundleIndex>(BundleIndex::kEntryName);
    bundle->Close(false);
    EXPECT_THAT(index->AllDependencies("a"), ElementsAre("c", "b", "010"));
    EXPECT_THAT(index->AllDependencies("unknown"), IsEmpty());
}

TEST_F(Bundles, SourceFilesAreAddedByTheirExtension) {
    BundleWriter writer;
    // The sprite described in YAML takes the place of the one that frame.png would otherwise
    // bring, while logo.png, which has no description, gets its own. Hence two sprites, not three.
    writer.AddFile(data.Write("frame.asset.yaml", "{type: Sprite, texture: frame, border: [1, 1, 1, 1]}"))
        .AddFile(data.Write("frame.png", png))
        .AddFile(data.Write("logo.png", png))
        .AddFile(data.Write("Ready.scene.yaml", "[]"));
    EXPECT_THROW(writer.AddFile(data.Write("notes.doc", "")), base::ArgumentError);

    const auto bundle = Open(writer);
    EXPECT_THAT(NamesOf(bundle->LoadAll<Sprite>()), ElementsAre("frame", "logo"));
    EXPECT_THAT(bundle->ScenePaths(), ElementsAre("Ready.scene"));
}

}  // namespace
}  // namespace engine
