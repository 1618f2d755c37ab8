/*
 * Checks run-time type descriptions on a small class family: each class lists its members in a
 * static Reflect, and the fixture registers most of them under names. Tests then look up members
 * by name and pass data through Value, which carries a value with its exact type. Dog has two
 * bases, one of them an Object held by Handle and the other held by shared_ptr, so reads, writes
 * and casts must find the right part of the object. Registration has to come before lookups by
 * name.
 */
#include <gmock/gmock.h>

#include "base/callback.h"
#include "base/exception.h"
#include "base/json.h"
#include "base/ordered_map.h"
#include "base/reflection/type_builder.h"
#include "base/reflection/type_info.h"
#include "base/text/format.h"

namespace base {
namespace {

using testing::ElementsAre;

enum class Mood : int8_t { Calm = 2, Cross = -1 };
ENUM_NAMES(Mood, Calm, Cross)

struct Collar {
    int size = 1;
    bool operator==(const Collar&) const = default;
    static void Reflect(TypeBuilder<Collar>& type) { type.Field<&Collar::size>("size"); }
};

// Polymorphic but no Object, so it is held by shared_ptr where Animal is held by Handle.
struct Named {
    virtual ~Named() = default;
    std::string name = "nameless";
    static void Reflect(TypeBuilder<Named>& type) { type.Field<&Named::name>("name"); }
};

class Animal : public Object {
public:
    // Shared by all animals: writing it through one dog's Value changes it for the others, and it
    // outlives the fixture.
    static inline int population = 0;
    int legs = 4;

    virtual std::string Speak() const { return "..."; }
    void Feed(int) {}
    // Lets a test end an object's life while handles to it remain; those must then count as
    // absent.
    void Kill() { MarkDestroyed(); }

    // The private field is marked kSerialized, which puts it among AuthoredMembers while Fields
    // leaves it out.
    static void Reflect(TypeBuilder<Animal>& type) {
        type.Field<&Animal::legs>("legs")
            .Field<&Animal::population>("population")
            .Field<&Animal::_secret>("secret", kSerialized)
            .Method<&Animal::Speak>("Speak")
            .Method<&Animal::Feed>("Feed");
    }

private:
    int _secret = 0;
};

// The interface comes first, so that no base lies at the object's own address by luck.
class Dog : public Named, public Animal {
public:
    static constexpr int kMostTricks = 9;
    Collar collar;
    std::optional<double> weight;
    // Packs its elements as bits, so there is no bool& to one.
    std::vector<bool> days;
    OrderedMap<std::string, int> scores;
    Handle<Animal> mate;
    std::shared_ptr<Named> owner;

    std::string Speak() const override { return "woof"; }
    void FeedByName(const std::string&) {}
    // The view points into _nickname and is good only until the next SetNickname.
    std::string_view Nickname() const noexcept { return _nickname; }
    void SetNickname(std::string_view nickname) { _nickname = nickname; }

    // The bases are named in the opposite order to the inheritance list. Listings follow this one:
    // legs comes before name. The second method is registered as Feed, the name Animal uses for
    // its own, to make a lookup ambiguous.
    static void Reflect(TypeBuilder<Dog>& type) {
        type.Base<Animal>()
            .Base<Named>()
            .Field<&Dog::kMostTricks>("MostTricks")
            .Field<&Dog::collar>("collar")
            .Field<&Dog::weight>("weight")
            .Field<&Dog::days>("days")
            .Field<&Dog::scores>("scores")
            .Field<&Dog::mate>("mate", kPrivate)
            .Field<&Dog::owner>("owner", kPrivate)
            .Property<&Dog::Nickname, &Dog::SetNickname>("nickname")
            .Method<&Dog::Speak>("Speak")
            .Method<&Dog::FeedByName>("Feed")
            .Method<&Dog::Chase>("Chase", kPrivate);
    }

private:
    // Takes one parameter of each awkward kind: a handle that may be null, a float fed from an
    // int, a narrow integer and a Value that accepts anything.
    std::string Chase(const Handle<Animal>& prey, float speed, uint8_t laps, const Value& why) {
        return Format("{0} {1} {2} {3}", prey ? prey->legs : 0, speed, int{laps}, why);
    }

    std::string _nickname;
};

struct Puppy : Dog {};
// Left out of the fixture's registrations, so that its run-time type must resolve to the nearest
// registered base, Dog.
struct Stray : Dog {};

class Reflection : public testing::Test {
protected:
    Reflection() {
        // The second pass repeats each registration under the same name, which must be harmless.
        // Derived types come before their bases, so registering must not depend on that order.
        for (int pass = 0; pass < 2; ++pass) {
            Register<Puppy>("Zoo.Puppy");
            Register<Dog>("Zoo.Dog");
            Register<Animal>("Zoo.Animal");
            Register<Named>("Zoo.Named");
            Register<Collar>("Zoo.Collar");
        }
    }

    static std::vector<std::string> NamesOf(const std::vector<const MemberInfo*>& members) {
        std::vector<std::string> names;
        for (const auto* member : members) names.push_back(member->name);
        return names;
    }

    Value Get(const char* member) { return type.FindMember(member)->Get(dog); }
    void Set(const char* member, const Value& value) { type.FindMember(member)->Set(dog, value); }

    // Members are initialised before the constructor's body, so this reference is taken ahead of
    // the Register calls. It must stay good and show the name given later, as the check of
    // FindType("Zoo.Dog") against it demands.
    const TypeInfo& type = TypeOf<Dog>();
    Dog dog;
};

TEST_F(Reflection, ValuesHaveATextForm) {
    // Absent values print as nothing, whatever type they came from. A JSON string prints without
    // quotes, and a list of a registered type prints as its type name with brackets.
    const std::pair<Value, const char*> cases[] = {
        {nullptr, ""},
        {std::optional<int>(), ""},
        {static_cast<const char*>(nullptr), ""},
        {"text", "text"},
        {true, "True"},
        {'x', "x"},
        {int8_t{-3}, "-3"},
        {UINT64_MAX, "18446744073709551615"},
        {std::optional(0.1f), "0.1"},
        {Mood::Cross, "Cross"},
        {Mood{7}, "7"},
        {Json{{"a", 1}}, R"({"a":1})"},
        {Json("bare"), "bare"},
        {std::vector<Collar>(), "Zoo.Collar[]"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(ToText(value), text);
    // The style reaches a number inside a Value and is ignored for text.
    EXPECT_EQ(Format("{0:F2} {1:F2}", Value(1.125), Value("x")), "1.13 x");
}

TEST_F(Reflection, ValuesTestAndCompareTheirExactType) {
    const Value number = 3;
    EXPECT_TRUE(number.Is<int>());
    EXPECT_FALSE(number.Is<int64_t>());
    EXPECT_THROW((void)number.As<std::string>(), InvalidCastError);
    // An empty Value cannot yield an int, but it can yield an optional, which has a way to say so.
    EXPECT_THROW((void)Value().As<int>(), NullReferenceError);
    EXPECT_EQ(Value().As<std::optional<int>>(), std::nullopt);

    EXPECT_TRUE(Value(Values{1, "a", Collar{2}}) == Value(Values{1, "a", Collar{2}}));
    EXPECT_FALSE(Value(Values{1, "a", Collar{2}}) == Value(Values{1, "a", Collar{3}}));
    // Equal numbers of different types are unequal values.
    EXPECT_FALSE(number == Value(3.0));

    const Value callback = Callback<int(int)>([](int x) { return x + 1; });
    EXPECT_FALSE(callback.Is<Callback<void()>>());
    EXPECT_EQ(callback.As<Callback<int(int)>>()(1), 2);
}

TEST_F(Reflection, ObjectsAreHeldByHandleAndKnownByTheirRunTimeType) {
    const Value puppy = FindType("Puppy")->Create();
    // The new handle's static type is Animal, yet Type() still reports Puppy. The next cast goes
    // sideways from Animal to Named, which lies at another address in the object.
    const Value asAnimal = puppy.As<Handle<Animal>>();
    EXPECT_EQ(asAnimal.Type(), FindType("Zoo.Puppy"));
    EXPECT_EQ(asAnimal.As<std::shared_ptr<Named>>()->name, "nameless");
    EXPECT_TRUE(asAnimal == puppy);
    EXPECT_FALSE(asAnimal.Is<Handle<Stray>>());
    EXPECT_EQ(&TypeOfObject(Stray()), &type);

    // The reference reaches the object itself, not a copy, so the handle taken earlier sees the
    // death too.
    puppy.As<Animal&>().Kill();
    EXPECT_TRUE(asAnimal.IsAbsent());
    EXPECT_THROW((void)type.FindMember("legs")->Get(asAnimal), NullReferenceError);
}

TEST_F(Reflection, ListsOwnMembersFirstAndHidesThePrivateOnesOfBases) {
    // The private secret of Animal is missing, while Dog's own private mate and owner are listed.
    EXPECT_THAT(NamesOf(type.Fields()), ElementsAre("MostTricks", "collar", "weight", "days", "scores", "mate", "owner",
                                                    "legs", "population", "name"));
    // Animal's population is public and static too, but a base's statics are left out when flags
    // are given this way.
    EXPECT_THAT(NamesOf(type.Fields(MemberFlags::Static | MemberFlags::Public)), ElementsAre("MostTricks"));
    // Here bases come first. The constant, the static and the kPrivate fields are absent, and the
    // property is present.
    EXPECT_THAT(NamesOf(type.AuthoredMembers()),
                ElementsAre("legs", "secret", "name", "collar", "weight", "days", "scores", "nickname"));
}

TEST_F(Reflection, WritesAndReadsEveryKindOfMember) {
    const auto other = std::make_shared<Dog>();
    // Rows run in order on one dog, so each null row clears what the row before it set. A Dog
    // pointer must convert both to a Handle<Animal> and to a shared_ptr<Named>.
    const std::pair<const char*, Value> cases[] = {
        {"legs", 3},
        {"population", 8},
        {"name", "Rex"},
        {"nickname", "R"},
        {"collar", Collar{5}},
        {"weight", 2.5},
        {"weight", nullptr},
        {"days", std::vector{true, false}},
        {"scores", OrderedMap<std::string, int>{{"sit", 2}}},
        {"mate", other},
        {"mate", nullptr},
        {"owner", other},
    };
    for (const auto& [member, value] : cases) {
        Set(member, value);
        EXPECT_TRUE(Get(member) == value) << member;
    }
    // Read directly, since Get and Set could agree with each other and still miss the object.
    EXPECT_EQ(dog.legs, 3);
    EXPECT_EQ(dog.name, "Rex");
    EXPECT_EQ(dog.owner, other);

    EXPECT_THROW(Set("MostTricks", 1), ArgumentError);
    // A fraction is refused, not cut to 1.
    EXPECT_THROW(Set("legs", 1.5), ArgumentError);
    EXPECT_THROW(Set("mate", Collar()), ArgumentError);
}

TEST_F(Reflection, InvokesMethodsWithWidenedArguments) {
    EXPECT_EQ(type.FindMethod("Speak")->Invoke(dog).As<std::string>(), "woof");
    // Speak is found although both classes register it, because one overrides the other. The two
    // Feed methods take different parameters, so neither wins.
    EXPECT_THROW((void)type.FindMethod("Feed"), AmbiguousMatchError);

    const MethodInfo& chase = *type.FindMethod("Chase");
    EXPECT_EQ(chase.Invoke(dog, {&dog, 2, 255, Mood::Calm}).As<std::string>(), "4 2 255 Calm");
    // Parentheses make four empty values, where braces would make one holding 4. Each becomes its
    // parameter's zero or null, and the empty reason leaves the trailing space.
    EXPECT_EQ(chase.Invoke(dog, Values(4)).As<std::string>(), "0 0 0 ");
    // 256 and -1 lie outside a uint8_t, and the last list is too short.
    for (const Values& arguments : {Values{&dog, 2, 256, 0}, Values{&dog, 2, -1, 0}, Values{&dog}}) {
        EXPECT_THROW(chase.Invoke(dog, arguments), ArgumentError);
    }
}

TEST_F(Reflection, RefusesNamesThatDoNotTellTypesApart) {
    EXPECT_THROW(Register<Stray>("Zoo.Dog"), ArgumentError);
    // The refused attempt must leave no trace, or this name could not be given. From here on two
    // types end in Dog, so only a full name finds one.
    Register<Stray>("Street.Dog");
    EXPECT_THROW((void)FindType("Dog"), AmbiguousMatchError);
    EXPECT_EQ(FindType("Zoo.Dog"), &type);
}

}  // namespace
}  // namespace base
