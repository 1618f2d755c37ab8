/*
 * Checks the helpers for lists, arrays, maps, strings, names, ids, random numbers, paths and keys.
 * Many tests feed the result of one call into the next, so the order of the lines matters and a
 * changed result early on shows up later. Out-of-range, empty and null input is covered next to
 * the ordinary cases, because the helpers differ in whether they throw, pad with defaults or
 * return an empty value. Tests that need a font, scene objects or input run on the engine fixture.
 */
#include <limits>

#include <gmock/gmock.h>

#include "engine/scene/scene_object.h"
#include "engine/ui/input/input.h"
#include "support/engine/engine_test.h"
#include "utility/collections/naming.h"
#include "utility/collections/string_extensions.h"
#include "utility/helper_functions.h"
#include "utility/id_manager.h"
#include "utility/math/masks.h"

namespace lumbra::UtilityLibs {
namespace {

using testing::ElementsAre;
using Letters = std::vector<char>;
using Texts = std::vector<std::string>;

namespace Arrays = ArrayExtensions;
namespace Lists = ListExtensions;
namespace Strings = StringExtensions;

TEST(Lists, PopInPlaceAndPadWithDefaults) {
    Letters list{'a', 'b', 'c', 'd', 'e'};
    // The last argument is an end index that is not included: 1 to 3 gives two items. The array
    // version further down takes a count instead.
    EXPECT_THAT(Lists::Slice(list, 1, 3), ElementsAre('b', 'c'));
    EXPECT_THROW((void)Lists::Slice(list, 1, 6), base::OutOfRangeError);
    EXPECT_THROW(Lists::Pop(list, 'x'), base::OutOfRangeError);
    // Returns false because "x" is missing, but "b" is removed all the same, leaving a, c, d, e.
    EXPECT_FALSE(Lists::RemoveRange(list, {'x', 'b'}));
    // Items are popped one by one from index 3: "e" goes, then nothing is left there and the call
    // throws. The removal is not undone, which is why the next line finds "d" at the end.
    EXPECT_THROW(Lists::PopRange(list, 3, 2), base::OutOfRangeError);
    EXPECT_EQ(Lists::PopLast(list), 'd');
    // Two items are left for a count of three, so the third place is filled with the default
    // value. The list is then empty, and PopRandom returns the default as well.
    EXPECT_THAT(Lists::PopRange(list, 3), ElementsAre('a', 'c', 0));
    EXPECT_EQ(Lists::PopRandom(list), 0);

    std::vector numbers{1, 7, 0};
    EXPECT_EQ(Lists::Pop(numbers, 1), 7) << "an index, not an element";
}

TEST(Arrays, LeaveTheirRestInANewArray) {
    const std::array array{'a', 'b', 'c', 'd'};
    Letters rest;
    EXPECT_THAT(Arrays::PopRange(array, 1, 1, rest), ElementsAre('b'));
    // The same vector is both source and rest, so the source must be read before the rest is
    // written.
    EXPECT_EQ(Arrays::Pop(rest, 'c', rest), 'c');
    EXPECT_THAT(rest, ElementsAre('a', 'd'));
    EXPECT_TRUE(Arrays::Contains(array, Arrays::PopRandom(array, rest)));
    // The last argument is a count: three items from index 1. The next line asks for three from
    // index 2, which would need five items in an array of four.
    EXPECT_THAT(Arrays::Slice(array, 1, 3), ElementsAre('b', 'c', 'd'));
    EXPECT_THROW((void)Arrays::Slice(array, 2, 3), base::OutOfRangeError);

    auto moved = array;
    // Takes "d" out of index 3 and puts it in at index 1, shifting "b" and "c" up by one.
    Arrays::Move(moved, 3, 1);
    EXPECT_TRUE(Arrays::ContentEquals(moved, Letters{'a', 'd', 'b', 'c'}));
    EXPECT_THROW(Arrays::Move(moved, 0, 4), base::OutOfRangeError);
    // Reversing and then walking backwards cancel out, so "adbc" also shows that the failed Move
    // changed nothing.
    Arrays::Reverse(moved);
    std::string seen;
    Arrays::ForEachReversed(moved, [&](char item) { seen += item; });
    EXPECT_EQ(seen, "adbc");

    const Letters* absent = nullptr;
    // A null array is not equal to an empty one, while Last on null gives the default instead of
    // failing.
    EXPECT_FALSE(Arrays::ContentEquals(Letters{}, absent));
    EXPECT_EQ(Arrays::Last(absent), 0);
}

TEST(Arrays, ConvertNumbersByValueAndKnowTheirTypes) {
    // Fractions are cut off, and a value too large for an int becomes INT_MIN.
    EXPECT_THAT(Arrays::ToIntArray(std::vector{1.5f, -1e30f}), ElementsAre(1, INT_MIN));
    const base::Values mixed{1.5f, Axis::Z, int64_t{-3}};
    // Axis::Z converts to its numeric value 4 here, but to its name in the string version.
    EXPECT_THAT(Arrays::ToFloatArray(mixed), ElementsAre(1.5f, 4, -3));
    EXPECT_THAT(Arrays::ToStringArray(mixed), ElementsAre("1.5", "Z", "-3"));
    EXPECT_EQ(Arrays::GetTypeNames(mixed)[1], "Axis");
    // Given a type, Contains looks for an element of that type. The match is exact: int64_t does
    // not count as int.
    EXPECT_TRUE(Arrays::Contains(mixed, base::TypeOf<float>()));
    EXPECT_FALSE(Arrays::Contains(Arrays::GetTypes(mixed), base::TypeOf<int>()));

    // Texts are turned into numbers that depend on their content, so equal texts give equal
    // numbers. No particular number is promised.
    const auto hashes = Arrays::ToIntArray(Texts{"a", "b", "a"});
    EXPECT_TRUE(hashes[0] == hashes[2] && hashes[0] != hashes[1]);
    const std::vector<base::Handle<engine::Object>> absent(1);
    EXPECT_THROW((void)Arrays::ToStringArray(absent), base::NullReferenceError);
    EXPECT_THROW((void)Arrays::ToIntArray(absent), base::NullReferenceError);
}

TEST(Dictionaries, SwitchMissingKeysToo) {
    base::OrderedMap<std::string, int> map{{"x", 1}};
    // The key "a" is missing and counts as holding the default. So "a" receives 1 and "x" stays in
    // the map with 0.
    DictionaryExtensions::SwitchKeys(map, "x", "a");
    Texts keys;
    std::vector<int> values;
    DictionaryExtensions::GetOrderedKeysValues(map, keys, values);
    EXPECT_THAT(keys, ElementsAre("x", "a"));
    EXPECT_THAT(values, ElementsAre(0, 1));
}

TEST(Strings, CountSixteenBitUnits) {
    // Seven units in all, since the emoji takes two. Reverse has to keep that pair together or the
    // character would break.
    std::u16string s = u"键=a😀bc";
    EXPECT_EQ(Strings::Reverse(s), u"cb😀a=键");
    EXPECT_EQ(Strings::GetRange(s, '='), u"键");
    // A start beyond the end gives an empty text here, whereas PopRange throws in that case.
    EXPECT_EQ(Strings::GetRange(s, 9), u"");
    // The separator is dropped along with the popped part, leaving "a😀bc". That puts the emoji at
    // index 1 with length 2 for the next call, which leaves "abc".
    EXPECT_EQ(Strings::PopRange(s, '=', s), u"键");
    EXPECT_EQ(Strings::PopRange(s, 1, 2, s), u"😀");
    // Index 3 equals the length and is still allowed; index 4 on the next line is not.
    EXPECT_EQ(Strings::PopRange(s, 3, '=', s), u"");
    EXPECT_THROW(Strings::PopRange(s, 4, s), base::OutOfRangeError);
    EXPECT_EQ(Strings::Pop(s, 1, s), u'b');
    // Without a separator in the text, all of "ac" is popped. The text is then empty, so the last
    // Pop throws.
    EXPECT_EQ(Strings::PopRange(s, '=', s), u"ac");
    EXPECT_THROW(Strings::Pop(s, s), base::OutOfRangeError);
}

TEST(Strings, BecomeLabels) {
    using engine::ui::LabelRecord;
    Texts words{"élan", "", "中a"};
    EXPECT_EQ(Strings::Concat(Strings::Capitalized(words), ','), "Élan,,中a");
    // One text with three parts keeps the first two. In the list version below, a text with three
    // parts is not split at all and stays whole.
    EXPECT_EQ(Strings::ToGUIContent("a|b|c", '|'), (LabelRecord{"a", "b"}));
    EXPECT_THAT(Strings::ToGUIContents(Texts{"a|b|c", "a|b"}, '|'),
                ElementsAre(LabelRecord{"a|b|c"}, LabelRecord{"a", "b"}));
    EXPECT_THROW((void)Strings::ToGUIContents(words, Texts{"one"}), base::OutOfRangeError);
}

using UtilityInEngine = support::EngineTest;

TEST_F(UtilityInEngine, TextIsAsWideAsItsWidestLine) {
    const engine::ui::Font font;
    const float width = Strings::GetWidth("中文", font);
    EXPECT_GT(width, Strings::GetWidth("i", font));
    // The width is that of the widest line, not of the whole text. The height of 48 is three times
    // the size 16.
    EXPECT_EQ(Strings::GetRect("i\n\n中文\n", font, 16, engine::ui::FontStyle::Normal),
              (engine::Rect{0, 0, width, 48}));
}

// A minimal item with a name and an id, enough for both the naming helpers and the id manager.
class Tree final : public GeneralTools::INamable, public GeneralTools::IIdentifiable {
public:
    Tree(std::string name, int id) : _name(std::move(name)), _id(id) {}
    const std::string& Name() const override { return _name; }
    void SetName(std::string name) override { _name = std::move(name); }
    int Id() const override { return _id; }
    void SetId(int id) override { _id = id; }

private:
    std::string _name;
    int _id;
};

TEST(Naming, SortsWithoutLosingNamesakes) {
    std::vector<Tree> trees{{"c", 0}, {"B", 1}, {"a", 2}, {"B", 3}};
    INamableExtensions::Sort(trees);
    // Upper and lower case sort together, as "a" comes before "B", and the two items named "B"
    // keep their order, 1 before 3.
    EXPECT_THAT(Items::Map(trees, std::mem_fn(&Tree::Id)), ElementsAre(2, 1, 3, 0));
}

TEST_F(UtilityInEngine, UniqueNamesCountUpPastTheOthers) {
    std::vector<Tree> trees{{"Tree", 0}, {"Tree1", 0}, {"Bush", 0}};
    // "Tree" and "Tree1" are taken by others, so counting goes on to 2. In the next call the item
    // itself holds "Tree", which does not count as taken.
    EXPECT_EQ(INamableExtensions::GetUniqueName(trees[2], "Tree", trees), "Tree2");
    EXPECT_EQ(INamableExtensions::GetUniqueName(trees[0], "Tree", "", trees), "Tree");
    EXPECT_EQ(INamableExtensions::GetUniqueName(trees[2], "", "Tree1", "Tree", trees), "Tree1");

    // The empty handle in the middle must be skipped while names are compared.
    const std::vector objects{engine::SceneObject::Create("A"), {}, engine::SceneObject::Create("B")};
    ObjectExtensions::SetUniqueName(*objects[2], "A", objects);
    EXPECT_EQ(objects[2]->Name(), "A1");
}

TEST(IdManager, NeverGivesAnIdThatIsOrWasInUse) {
    Tree a("a", 0), b("b", 0), fixed("fixed", 3);
    GeneralTools::IdManager<Tree*> ids;
    ids.AddIdentifiable(&fixed);
    // Asking for an id uses it up: 1 is gone, so "a" gets 2. After 2 is removed it is not given
    // out again, and since 3 belongs to "fixed", "b" gets 4.
    EXPECT_EQ(ids.GetUniqueId(), 1);
    ids.SetUniqueId(&a);
    ids.RemoveId(2);
    ids.SetUniqueId(&b);
    EXPECT_THAT(ids.GetIds(), ElementsAre(3, 4));
    EXPECT_FALSE(ids.ContainsIdentifiable(&a));
    EXPECT_THROW((void)ids.GetIdentifiableWithId(2), base::KeyNotFoundError);
    EXPECT_THROW(ids.AddIdentifiable(nullptr), base::NullReferenceError);

    // A reset forgets earlier items, "fixed" included, and numbers the given ones from 1 in their
    // order.
    ids.ResetUniqueIds({&b, &a});
    EXPECT_THAT(ids.GetIdentifiables(), ElementsAre(&b, &a));
    EXPECT_EQ(a.Id(), 2);
}

TEST(HelperFunctions, RandomPicksStayInRangeAndFollowTheirWeights) {
    // A fixed seed makes the counts below repeatable.
    HelperFunctions::RandomGenerator().seed(1);
    // 16777217 is the first whole number a float cannot hold, so the result must not pass through
    // one. With the bounds the wrong way round, the first is returned.
    EXPECT_EQ(HelperFunctions::RandomRange(16777217, 16777217), 16777217);
    EXPECT_EQ(HelperFunctions::RandomRange(10, 3), 10);
    // With a total weight of zero nothing can be picked and the default comes back. More weights
    // than items is an error.
    EXPECT_EQ(HelperFunctions::WeightedRandom(Letters{'a'}, {0}), 0);
    EXPECT_THROW((void)HelperFunctions::WeightedRandom(Letters{'a'}, {0, 1}), base::OutOfRangeError);

    int lowest = 0, positive = 0, small = 0, heavy = 0;
    for (int i = 0; i < 4000; ++i) {
        lowest += HelperFunctions::RandomRange(0, 2) == 0;
        positive += HelperFunctions::RandomRange(INT_MIN, INT_MAX) > 0;
        small += HelperFunctions::ProportionalRandomRange(1, 10000) < 10;
        heavy += HelperFunctions::WeightedRandom(base::OrderedMap<char, float>{{'a', 1}, {'b', 0}, {'c', 3}}) == 'c';
        // With so small a total, every second pick rounds up to it.
        ASSERT_EQ(HelperFunctions::WeightedRandom(Letters{'a', 'b'}, {std::numeric_limits<float>::denorm_min(), 0}),
                  'a');
    }
    // The ends of a range get half the share of inner values: 0 to 2 splits as 1/4, 1/2, 1/4, so 0
    // is expected 1000 times in 4000.
    EXPECT_NEAR(lowest, 1000, 150);
    EXPECT_NEAR(positive, 2000, 150);
    // The proportional pick favours small numbers, giving each power of ten the same share: 1 to
    // 10 is one of four up to 10000, hence a quarter.
    EXPECT_NEAR(small, 1000, 150);
    // Weight 3 out of a total of 4 gives three quarters. The tolerance of 150 is about five
    // standard deviations.
    EXPECT_NEAR(heavy, 3000, 150);
}

TEST(HelperFunctions, CutsPaths) {
    // The result is what follows "Resources/", without the extension. A dot in a folder name does
    // not start an extension, but a file name that begins with a dot is cut entirely. Without a
    // Resources folder the result is empty.
    const std::pair<const char*, const char*> cases[] = {{"Game/Resources/Sprites/Hero.png", "Sprites/Hero"},
                                                         {"Resources/b.c/d", "b.c/d"},
                                                         {"Resources/a/.hidden", "a/"},
                                                         {"Game/Sprites/Hero.png", ""}};
    for (const auto& [path, cut] : cases) EXPECT_EQ(HelperFunctions::GetResourcesPath(path), cut);
}

TEST_F(UtilityInEngine, KeysAreListedByTheirEdges) {
    using engine::ui::Input, engine::ui::Key, engine::ui::KeyChange;
    Input::Inject(KeyChange{Key::Z});
    Input::Inject(KeyChange{Key::B});
    Step();
    // In the second frame A goes down and B goes up, while Z is merely held. So Z is missing from
    // both edge lists, and the held keys come in key order, not in the order they were pressed.
    Input::Inject(KeyChange{Key::A});
    Input::Inject(KeyChange{Key::B, false});
    Step();
    EXPECT_THAT(HelperFunctions::GetKeys(), ElementsAre(Key::A, Key::Z));
    EXPECT_THAT(HelperFunctions::GetKeysDown(), ElementsAre(Key::A));
    EXPECT_THAT(HelperFunctions::GetKeysUp(), ElementsAre(Key::B));
}

}  // namespace
}  // namespace lumbra::UtilityLibs
