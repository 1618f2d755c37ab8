/*
 * Checks how YAML text becomes scene objects, components and assets, how mistakes are reported and
 * how a tree is copied. The types at the top offer fields of many kinds, described in Reflect and
 * registered by the fixture. Tests pass text through File(), whose lookup reads further texts from
 * the assets map, and then compare fields. Members that are not reflected record when the
 * AfterLoad callbacks ran, and counts of loaded scene objects show whether a failure left
 * something behind.
 */
#include "engine/data/data_file.h"

#include <gmock/gmock.h>

#include "base/ordered_map.h"
#include "base/reflection/type_builder.h"
#include "base/reflection/type_info.h"
#include "engine/data/copy.h"
#include "engine/math/color.h"
#include "engine/scene/transform.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The values are single bits so that a field can hold a combination: Left and Top give 1 + 4 = 5.
enum class Side : uint8_t { Left = 1, Right = 2, Top = 4 };
ENUM_NAMES(Side, Left, Right, Top)

struct Stop {
    // Makes the type polymorphic, which the cast to LastStop in a test needs.
    virtual ~Stop() = default;
    float wait = 1;
    Handle<SceneObject> at;
    // Not reflected, so a file cannot set it. It counts the callbacks and should be 1 after a
    // load.
    int loads = 0;
    void Loaded() { ++loads; }
    static void Reflect(base::TypeBuilder<Stop>& type) {
        type.Field<&Stop::wait>("wait").Field<&Stop::at>("at").AfterLoad<&Stop::Loaded>();
    }
};

// Adds nothing of its own. It lets a file put a derived type, chosen by a tag, into a field
// declared as Stop.
struct LastStop : Stop {};

struct Timetable : Object {
    std::vector<Stop> stops;
    Handle<Timetable> next;
    static void Reflect(base::TypeBuilder<Timetable>& type) {
        type.Base<Object>().Field<&Timetable::stops>("stops").Field<&Timetable::next>("next");
    }
};

// Carries a field of each kind the reader handles. The defaults differ from what the tests write,
// so a field that was left alone can be told from one that was filled.
struct Tram : Component {
    uint8_t seats = 20;
    std::string line = "none";
    std::optional<int> depot = 1;
    Side doors = Side::Left;
    Color paint;
    base::OrderedMap<std::string, std::vector<Stop>> routes;
    // Two pointers, so that a test can aim both at one Stop and see whether a copy still shares
    // it.
    std::shared_ptr<Stop> home, alsoHome;
    base::Value extra;
    Handle<Tram> coupled;
    Handle<Transform> platform;
    Handle<Timetable> timetable;
    // Registered as private: a file that names it is refused, and a copy starts again at 0.
    int runTime = 0;
    std::string coupledLineWhenLoaded;

    // Stores the other tram's line as it is at this moment. The right text proves that references
    // were resolved and the other tram filled before the callbacks ran.
    void Loaded() { coupledLineWhenLoaded = coupled ? coupled->line : ""; }

    static void Reflect(base::TypeBuilder<Tram>& type) {
        type.Base<Component>()
            .Field<&Tram::seats>("seats")
            .Field<&Tram::line>("line", base::kSerialized)
            .Field<&Tram::depot>("depot")
            .Field<&Tram::doors>("doors")
            .Field<&Tram::paint>("paint")
            .Field<&Tram::routes>("routes")
            .Field<&Tram::home>("home")
            .Field<&Tram::alsoHome>("alsoHome")
            .Field<&Tram::extra>("extra")
            .Field<&Tram::coupled>("coupled")
            .Field<&Tram::platform>("platform")
            .Field<&Tram::timetable>("timetable")
            .Field<&Tram::runTime>("runTime", base::kPrivate)
            .AfterLoad<&Tram::Loaded>();
    }
};

// A special transform that a component can demand, to see that values written under Transform
// reach it.
struct Rails : Transform {};

// Brings two components along, so that a file or a copy meets components it did not add itself.
struct Driver : Component {
    void AddRequiredComponents(SceneObject& owner) override {
        owner.EnsureComponent<Rails>();
        owner.EnsureComponent<Tram>();
    }
};

class DataFiles : public support::EngineTest {
protected:
    // The names carry a prefix, yet the texts below use just the part after the dot.
    DataFiles() {
        base::Register<Stop>("Test.Stop");
        base::Register<LastStop>("Test.LastStop");
        base::Register<Timetable>("Test.Timetable");
        base::Register<Tram>("Test.Tram");
        base::Register<Rails>("Test.Rails");
        base::Register<Driver>("Test.Driver");
    }

    // Builds a file whose references are looked up in the assets map. A found text becomes a file
    // named after its reference, with the same lookup, so references can nest and an error inside
    // shows that name. The wanted type decides between template and data asset, and an unknown
    // reference gives an empty handle.
    DataFile File(std::string_view text, std::string name = "city.yaml") {
        return {std::move(name), text, [this](const std::string& reference, const base::TypeInfo& type) {
                    if (!assets.contains(reference)) return Handle<Object>();
                    const DataFile file = File(assets.at(reference), reference);
                    const bool isTemplate = type == base::TypeOf<SceneObject>();
                    return isTemplate ? Handle<Object>(ReadTemplate(file)) : Handle<Object>(ReadDataAsset(file));
                }};
    }

    // Catches DataError alone, so another kind of exception fails the test instead of passing for
    // a message.
    std::string ErrorOf(const std::string& scene) {
        try {
            (void)ReadScene(File(scene));
        } catch (const DataError& error) {
            return error.what();
        }
        return "no error";
    }

    std::map<std::string, std::string> assets;
};

TEST_F(DataFiles, FillsEveryKindOfFieldAndKeepsTheRest) {
    const auto root = ReadTemplate(File(R"(
        name: Seven
        active: false
        layer: UI
        Transform: {localPosition: [1, 2, 3], localScale: {y: 5}, localRotation: [0, 0, 90]}
        Tram:
          line: 七
          depot: null
          doors: [Left, Top]
          paint: "#FF000000"
          routes:
            night: [&slow {wait: 9, at: .}, [2], {<<: *slow, wait: 3}]
            day:
          home: !LastStop {wait: 4}
          extra: [1, "1", 0.5, true]
    )"));
    EXPECT_TRUE(root->IsDormant());
    EXPECT_FALSE(root->IsActive());
    EXPECT_EQ(root->Name(), "Seven");
    EXPECT_EQ(root->Layer(), 5);
    EXPECT_EQ(root->GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
    // The file gives y alone, so x and z keep their 1.
    EXPECT_EQ(root->GetTransform().LocalScale(), (Vector3{1, 5, 1}));
    EXPECT_NEAR(root->GetTransform().LocalEulerAngles().z, 90, 0.01);

    const Tram& tram = *root->FindComponent<Tram>();
    EXPECT_EQ(tram.seats, 20);
    EXPECT_EQ(tram.line, "七");
    EXPECT_EQ(tram.depot, std::nullopt);
    EXPECT_EQ(tram.doors, Side{5});
    // In the eight digits the alpha comes last: FF0000 is red and the final 00 its alpha.
    EXPECT_EQ(tram.paint, Color::Red().WithAlpha(0));
    // The untyped field keeps the kinds apart: the quoted "1" stays text while the bare 1 is a
    // number.
    EXPECT_TRUE(tram.extra == base::Value(base::Values{1, "1", 0.5f, true}));
    EXPECT_TRUE(std::dynamic_pointer_cast<LastStop>(tram.home));
    EXPECT_EQ(tram.home->loads, 1);
    // A key without a value still makes an entry, and entries keep the order of the file.
    EXPECT_EQ(tram.routes.back().first, "day");
    std::vector<std::string> night;
    // The first stop sets both fields by name. The second is a list, which fills fields by
    // position, so 2 is its wait and "at" stays empty. The third merges the first through its
    // alias and then replaces wait by 3, keeping "at". Each has been through its callback once.
    for (const Stop& stop : tram.routes.at("night"))
        night.push_back(base::Concat(stop.wait, stop.at == root, stop.loads));
    EXPECT_THAT(night, ElementsAre("9True1", "2False1", "3True1"));
}

TEST_F(DataFiles, ResolvesReferencesInAnyDirectionAndToAssets) {
    assets["summer"] = "{type: Timetable, name: Summer, stops: [[5]], next: unknown}";
    assets["spare"] = "{name: Spare, Tram: {line: S}}";
    // References are paths: ".." is the parent, "./Car" a child, "/South" a root, and
    // "South/Car:Tram:1" the second Tram on South's Car, counted from 0. North names objects that
    // stand later in the text, so resolving has to wait until the objects exist.
    const auto roots = ReadScene(File(R"(
        - name: North
          Tram: {coupled: "South/Car:Tram:1", platform: ./Car, timetable: summer}
          children:
            - {name: Car, Tram: {coupled: .., platform: /South}}
        - name: South
          children:
            - name: Car
              Tram: [{line: A, coupled: !asset spare}, {line: B}]
    )"));
    // The search includes the object it starts from, so north[0] is on North and north[1] on its
    // Car. South has no Tram itself, which makes both entries in south its Car's.
    const auto north = roots[0]->FindComponentsBelow<Tram>(), south = roots[1]->FindComponentsBelow<Tram>();
    EXPECT_EQ(north[0]->coupled, south[1]);
    EXPECT_EQ(north[0]->coupledLineWhenLoaded, "B");
    EXPECT_EQ(north[0]->platform.Get(), &north[1]->GetTransform());
    EXPECT_EQ(north[1]->coupled, north[0]);
    EXPECT_EQ(north[1]->platform.Get(), &roots[1]->GetTransform());
    EXPECT_EQ(south[0]->coupled->line, "S");
    EXPECT_EQ(north[0]->timetable->Name(), "Summer");
    EXPECT_EQ(north[0]->timetable->stops.at(0).loads, 1);
    // The asset map has no "unknown", which leaves the reference empty and is no error.
    EXPECT_FALSE(north[0]->timetable->next);
}

TEST_F(DataFiles, ChangesWhatATemplateOrARequirementBrought) {
    assets["train"] = "{name: Train, Tram: {seats: 5, coupled: Car}, children: [{name: Car, Tram: {seats: 6}}]}";
    // The child called Car changes the one the template brought, while Cab matches none and is
    // added.
    const auto root = ReadTemplate(File(R"(
        template: train
        Tram: {line: X}
        children:
          - {name: Car, Tram: {line: Y}}
          - {name: Cab, Transform: {localPosition: [0, 7]}, Driver: , Tram: {line: Z}}
    )"));
    std::vector<std::string> trams;
    for (const auto& tram : root->FindComponentsBelow<Tram>()) {
        trams.push_back(base::Concat(tram->Name(), tram->seats, tram->line, tram->coupledLineWhenLoaded));
    }
    // Train has 5 seats from the template, X from this file and Y from its coupled Car, so the
    // callback saw the changed line. Cab keeps the default 20 seats, and its Tram is the one
    // Driver required, not a second one.
    EXPECT_THAT(trams, ElementsAre("Train5XY", "Car6Y", "Cab20Z"));
    // Although Transform is written before Driver, its position ends up on the Rails that Driver
    // demands.
    EXPECT_EQ(root->FindComponentBelow<Rails>()->LocalPosition().y, 7);
}

TEST_F(DataFiles, ABadFileIsNamedWithItsFieldAndLeavesNothingBehind) {
    // Reading this template needs the same template again, which has to end in an error instead of
    // endless recursion.
    assets["loop"] = "{name: Loop, children: [{template: loop}]}";
    assets["broken"] = "type: Timetable\nstops: 3";
    // Pairs the keys given to object A with a part of the message they must cause. The seats are a
    // uint8_t, so 256 and -1 lie just outside its range.
    const std::pair<const char*, const char*> cases[] = {
        {"Tram: {seats: 256}", "city.yaml:4: Yard/A.Tram.seats: 256 is out of range"},
        {"Tram: {seats: -1}", "Tram.seats: -1 is out of range"},
        {"Tram: {depot: 12a}", "Tram.depot: expected a whole number"},
        {"Tram: {sets: 1}", "Tram.sets: Tram has no such field"},
        {"Tram: {runTime: 1}", "Tram.runTime: Tram has no such field"},
        {"Tram: {doors: Back}", "Tram.doors: expected one of Left, Right, Top"},
        {"Tram: {paint: }", "Tram.paint: expected a colour"},
        {"Tram: {routes: {a: [{}, {wait: x}]}}", "Tram.routes.a[1].wait: expected a number"},
        {"Tram: {home: [1, ., 3]}", "Tram.home: too many values"},
        {"Tram: {home: !Timetable {}}", "Tram.home: Timetable is not a Stop"},
        {"Tram: {coupled: {}}", "Tram.coupled: a Tram cannot be made"},
        {"Tram: {coupled: Yard}", "Tram.coupled: \"Yard\" has no such Tram"},
        {"Tram: {coupled: ../../..}", "Tram.coupled: this file has no object"},
        {"Tram: {platform: A}, children: [{name: A}]", "Tram.platform: several objects"},
        {"Tram: {timetable: broken}", "Tram.timetable: broken:2: stops: expected a list"},
        {"Tram: {seats: 1, seats: 2}", "seats: given twice"},
        {"Bus: {}", "A.Bus: no type is registered as Bus"},
        {"Stop: {}", "A.Stop: Stop is not a Component"},
        {"layer: 32", "A.layer: "},
        {"children: [3]", "A.children[0]: expected an object"},
        {"template: none", "template: there is no template \"none\""},
        {"template: loop", "in a circle"},
        {"Tram: {extra: &a [*a]}", "an alias refers to the value that holds it"},
        {"Tram: [", "city.yaml:4: "},
    };
    for (const auto& [keys, error] : cases) {
        // The keys land on the fourth line, which is the 4 in "city.yaml:4". "Fine" comes first
        // and is valid, so the count below also shows that objects finished before the error are
        // removed.
        EXPECT_THAT(ErrorOf(base::Concat("- name: Fine\n- name: Yard\n  children:\n    - {name: A, ", keys, "}")),
                    HasSubstr(error));
        EXPECT_EQ(LoadedObjects<SceneObject>().size(), 0u) << keys;
    }
}

TEST_F(DataFiles, RefusesFilesThatWouldExhaustStackOrMemory) {
    EXPECT_THAT(ErrorOf(std::string(20'000, '[')), HasSubstr("nested too deeply"));
    EXPECT_THAT(ErrorOf(","), HasSubstr("city.yaml:1: "));

    // Both texts are short. In the bomb each list holds the one before twice, so level 30 alone
    // stands for 2^30 values, over a billion. The tower holds it once and stays small, but nests
    // up to 200 levels deep.
    std::string bomb = "- &a0 [x]\n", tower = bomb;
    for (int i = 1; i < 200; ++i) {
        bomb += base::Format("- &a{0} [*a{1}, *a{1}]\n", i, i - 1);
        tower += base::Format("- &a{0} [*a{1}]\n", i, i - 1);
    }
    EXPECT_THAT(ErrorOf(bomb), HasSubstr("too much data"));
    EXPECT_THAT(ErrorOf(tower), HasSubstr("nested too deeply"));
}

TEST_F(DataFiles, ACopyRefersToItsOwnPartsAndSharesWhatIsOutside) {
    assets["summer"] = "type: Timetable";
    const auto roots = ReadScene(File(R"(
        - name: Train
          Driver:
          Tram: {coupled: Car, platform: Station, timetable: summer, routes: {a: [{at: Car}]}, home: {at: .}}
          children:
            - {name: Car, active: false, Transform: {localPosition: [4]}, Tram: {line: C, platform: ..}}
        - name: Station
    )"));
    const auto original = roots[0]->FindComponent<Tram>();
    // Set in code because no file may set it. The two lines after it prepare a shared pointer and
    // an untyped list with one object inside the tree and one outside.
    original->runTime = 9;
    original->alsoHome = original->home;
    original->extra = base::Values{roots[0], roots[1]};

    const auto copy = CopyTree(*roots[0]);
    const auto car = copy->FindChild("Car");
    const auto tram = copy->FindComponent<Tram>();
    // Rails, Tram and Driver: the required components must not be added a second time beside the
    // copied ones.
    EXPECT_EQ(copy->Components().size(), 3u);
    EXPECT_FALSE(car->IsActive());
    EXPECT_EQ(car->GetTransform().LocalPosition().x, 4);
    EXPECT_EQ(tram->runTime, 0);
    // This member is not reflected and so cannot have been copied. The copy ran its own callback,
    // after its references were in place.
    EXPECT_EQ(tram->coupledLineWhenLoaded, "C");

    // From here on, references to parts of the tree must lead to the copied parts, including those
    // inside lists, maps and shared pointers.
    EXPECT_EQ(tram->coupled, car->FindComponent<Tram>());
    EXPECT_EQ(tram->coupled->platform.Get(), &copy->GetTransform());
    EXPECT_EQ(tram->routes.at("a").at(0).at, car);
    EXPECT_EQ(tram->home->at, copy);
    EXPECT_EQ(tram->alsoHome, tram->home);
    EXPECT_EQ(original->home->at, roots[0]);
    // The untyped list is treated alike: the tree's root is replaced by the copy, while the
    // Station outside stays the same object.
    EXPECT_TRUE(tram->extra == base::Value(base::Values{copy, roots[1]}));
    EXPECT_EQ(tram->platform, original->platform);
    EXPECT_EQ(tram->timetable, original->timetable);

    // This type is not registered, so the tree that holds it cannot be copied.
    struct Unlisted : Tram {};
    car->AddComponent<Unlisted>();
    // Counted before the attempt, so that a half-made copy left behind would show.
    const size_t objects = LoadedObjects<SceneObject>().size();
    EXPECT_THROW((void)CopyTree(*copy), base::InvalidOperationError);
    EXPECT_EQ(LoadedObjects<SceneObject>().size(), objects);
}

}  // namespace
}  // namespace engine
