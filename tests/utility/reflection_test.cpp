/*
 * Checks access to members by name at run time: reading and writing along paths, copying
 * components, sending messages, creating instances, searching events and dumping objects. The
 * types at the top describe their members in Reflect, with flags and faulty accessors chosen to
 * reach particular branches. The fixture registers those types before it builds a Bag with three
 * items, on which many of the tests work. Failures appear as exceptions, absent values or console
 * text, depending on the helper.
 */
#include <gmock/gmock.h>

#include "base/exception.h"
#include "base/reflection/type_builder.h"
#include "engine/media/renderer.h"
#include "engine/scene/transform.h"
#include "support/engine/engine_test.h"
#include "utility/reflection/delegate_extensions.h"
#include "utility/reflection/dumper.h"
#include "utility/reflection/object_extensions.h"

namespace lumbra::UtilityLibs {
namespace {

using base::Handle;
using base::TypeOf;
using base::Value;
using testing::ElementsAre;
using testing::IsEmpty;
namespace Objects = ObjectExtensions;
namespace Types = TypeExtensions;

// Its only registered constructor takes arguments, so a default instance needs default values for
// them.
struct Item {
    Item(int count, std::string name) : count(count), name(std::move(name)) {}
    int count;
    std::string name;
    static void Reflect(base::TypeBuilder<Item>& type) {
        type.Constructor<int, std::string>().Field<&Item::count>("count").Field<&Item::name>("name");
    }
};

// Hen and Egg need each other to be built, so default arguments for either would never come to an
// end.
struct Egg;
struct Hen {
    explicit Hen(std::shared_ptr<Egg>) {}
};
struct Egg {
    explicit Egg(std::shared_ptr<Hen>) {}
};

struct Gauge {
    bool on = true;
    float level = 0.1f;
    std::shared_ptr<Item> item;
    int hidden = 0;
    // Throws on reading, which lets the dump show that one failing property does not stop the
    // rest.
    int Broken() const { throw base::InvalidOperationError("stuck"); }
    float Twice() const { return level * 2; }
    static void Reflect(base::TypeBuilder<Gauge>& type) {
        type.Field<&Gauge::on>("on")
            .Field<&Gauge::level>("level")
            .Field<&Gauge::item>("item")
            .Field<&Gauge::hidden>("hidden", base::kPrivate)
            .Property<&Gauge::Broken>("broken")
            .Property<&Gauge::Twice>("twice");
    }
};

// Each number is registered in a different way to show what copying picks up. The stubborn
// property refuses writes and is registered before weight, so weight arrives only if copying goes
// on after an error.
struct Bag : engine::Component {
    std::vector<std::shared_ptr<Item>> items;
    engine::Vector2 size;
    Handle<engine::Transform> strap;
    int material = 0, old = 0, secret = 0, kept = 0, weight = 0;
    base::Values heard;

    int Weight() const { return weight; }
    void SetWeight(int value) { weight = value; }
    void Refuse(int) { throw base::ArgumentError("no"); }
    // Returns the number of messages so far, which gives InvokeMethod a result to hand back.
    int Hear(const Value& what) {
        heard.push_back(what);
        return static_cast<int>(heard.size());
    }
    void Open() {}

    static void Reflect(base::TypeBuilder<Bag>& type) {
        type.Base<Component>()
            .Field<&Bag::items>("items")
            .Field<&Bag::size>("size")
            .Field<&Bag::strap>("strap")
            .Field<&Bag::material>("material")
            .Field<&Bag::old>("old", base::kObsolete)
            .Field<&Bag::secret>("secret", base::kPrivate)
            .Field<&Bag::kept>("kept", base::kSerialized)
            .Property<&Bag::Weight, &Bag::Refuse>("stubborn")
            .Property<&Bag::Weight, &Bag::SetWeight>("weight")
            .Method<&Bag::Hear>("Hear", base::kPrivate);
    }
};

// Inherits Open and declares Close, so the two methods have different declaring types on the same
// object.
struct Satchel : Bag {
    void Close() {}
};

class ReflectionExtensions : public support::EngineTest {
protected:
    ReflectionExtensions() {
        base::Register<Item>("Test.Item");
        base::Register<Gauge>("Test.Gauge");
        base::Register<Bag>("Test.Bag");
        bag = Make<Bag>("first");
        for (const char* name : {"a", "b", "c"}) bag->items.push_back(std::make_shared<Item>(1, name));
    }

    template <class T>
    static Handle<T> Make(const char* name) {
        return engine::SceneObject::Create(name)->AddComponent<T>();
    }

    Handle<Bag> bag;
};

TEST_F(ReflectionExtensions, ReadsAlongPaths) {
    EXPECT_EQ(Objects::GetValueFromMemberAtPath<std::string>(bag, "items.2.name"), "c");
    EXPECT_EQ(Objects::GetValueFromMemberAtPath<Item*>(bag, "items.2"), bag->items[2].get());
    EXPECT_EQ(Objects::GetMemberInfoAtPath(bag, "items.0.count")->declaringType, &TypeOf<Item>());
    // A list has no member that a path can reach by name, and as the last part such a name gives
    // an absent value rather than an error.
    EXPECT_TRUE(Objects::GetValueFromMemberAtPath(bag, "items.Count").IsAbsent());

    const auto read = [&](const char* path) { (void)Objects::GetValueFromMemberAtPath<int>(bag, path); };
    // A part that leads on through a list must be a number, and an index must lie within the three
    // items.
    EXPECT_THROW(read("items.first.count"), base::FormatError);
    EXPECT_THROW(read("items.3.count"), base::OutOfRangeError);
    EXPECT_THROW(read("items.-1"), base::OutOfRangeError);
    EXPECT_THROW(read("size.0"), base::InvalidCastError);
    // The value is not converted: x is a float and is refused as an int. Going on through the null
    // strap throws as well.
    EXPECT_THROW(read("size.x"), base::InvalidCastError);
    EXPECT_THROW(read("strap.name"), base::NullReferenceError);
}

TEST_F(ReflectionExtensions, WritesReachObjectsButNotCopiesOrListSlots) {
    // Items are shared objects, so the write reaches the original. The vector size is read as a
    // copy, which takes the 5 and is dropped, and a list slot cannot be replaced.
    Objects::SetValueToMemberAtPath(bag, "items.1.count", 7);
    Objects::SetValueToMemberAtPath(bag, "secret", 2);
    Objects::SetValueToMemberAtPath(bag, "size.x", 5);
    Objects::SetValueToMemberAtPath(bag, "items.0", nullptr);
    // Writing to an unknown member is silently ignored, and calling an unknown method gives an
    // absent value.
    Objects::SetValueToMember(bag, "missing", 1);
    EXPECT_EQ(bag->items[1]->count, 7);
    EXPECT_EQ(bag->secret, 2);
    EXPECT_EQ(bag->size.x, 0);
    EXPECT_TRUE(bag->items[0]);

    EXPECT_EQ(Objects::InvokeMethod(bag, "Hear", {"psst"}).As<int>(), 1);
    EXPECT_TRUE(Objects::InvokeMethod(bag, "Missing").IsAbsent());
}

TEST_F(ReflectionExtensions, CopiesWhatIsCopyableAndGoesOnAfterAFailure) {
    bag->Owner().SetTag("Player");
    bag->material = bag->old = bag->secret = bag->kept = bag->weight = 3;
    bag->size = {1, 2};
    const auto other = Make<Bag>("second");
    // Size is excluded by name. Obsolete and private fields are passed over, but a private field
    // marked as serialized is copied.
    Objects::Copy(other, bag, {"size"});
    EXPECT_THAT((std::array{other->material, other->old, other->secret, other->kept, other->weight}),
                ElementsAre(3, 0, 0, 3, 3));
    // The list holds the same items afterwards, not duplicates. Name and tag belong to the object
    // and stay as they were.
    EXPECT_EQ(other->items, bag->items);
    EXPECT_EQ(other->size.x, 0);
    EXPECT_EQ(other->Name(), "second");
    EXPECT_NE(other->Owner().Tag(), "Player");
    EXPECT_THROW(Objects::Copy(other, Handle<Bag>()), base::NullReferenceError);

    const auto from = CreatePrimitive(engine::PrimitiveKind::Cube)->FindComponent<engine::MeshRenderer>();
    const auto to = CreatePrimitive(engine::PrimitiveKind::Quad)->FindComponent<engine::MeshRenderer>();
    const auto material = to->SharedMaterial();
    from->sortingOrder = 4;
    // Mesh and material of a renderer stay with the target, although Bag's own field called
    // material was copied above.
    Objects::Copy(to, from);
    EXPECT_EQ(to->sortingOrder, 4);
    EXPECT_EQ(to->mesh->Name(), "Quad");
    EXPECT_EQ(to->SharedMaterial(), material);
}

TEST_F(ReflectionExtensions, BroadcastsToActiveComponents) {
    const auto other = Make<Bag>("second"), asleep = Make<Bag>("third");
    asleep->Owner().SetActive(false);
    // The false keeps the sender out, and inactive objects are skipped. With no argument given,
    // the sender itself is passed, so other hears bag first and then 5.
    EXPECT_THAT(Objects::SendMessageToObjectsOfType<Bag>(bag, "Hear", false, MessageReceiver::Required),
                ElementsAre(other));
    EXPECT_THAT(Objects::SendMessageToObjectsOfType<Bag>(bag, "Hear", 5, true, MessageReceiver::Required),
                ElementsAre(bag, other));
    EXPECT_TRUE(other->heard == (base::Values{bag, 5}));
    EXPECT_EQ(bag->heard.size(), 1u);

    // The optional case has to come first, because the required one writes the very text whose
    // absence is checked here.
    Objects::SendMessageToObjectsOfType<Bag>(bag, "Unheard", false, MessageReceiver::Optional);
    EXPECT_FALSE(ConsoleHas("no receiver"));
    Objects::SendMessageToObjectsOfType<Bag>(bag, "Unheard", false, MessageReceiver::Required);
    EXPECT_TRUE(ConsoleHas("no receiver"));

    // The handle stays valid until the frame has run.
    Objects::Remove(other);
    EXPECT_TRUE(other);
    Step();
    EXPECT_FALSE(other);
}

TEST_F(ReflectionExtensions, ListsNamesByFlagsAndType) {
    // The type filter accepts derived types: strap holds a Transform and is found under Component.
    EXPECT_THAT(Objects::GetFieldsPropertiesNames(bag, {&TypeOf<engine::Component>()}), testing::Contains("strap"));
    // The serialized flag alone does not make a field public, so kept is listed with secret.
    EXPECT_THAT(Objects::GetFieldsPropertiesNames(bag, Objects::AllNonPublicFlags), ElementsAre("secret", "kept"));
    EXPECT_THAT(Objects::GetFieldsPropertiesNames(Gauge(), Objects::AllInstanceFlags, {&TypeOf<float>()}),
                ElementsAre("level", "twice"));
    EXPECT_THAT(Objects::GetFieldsPropertiesNames(Gauge(), Objects::AllStaticFlags), IsEmpty());
}

TEST_F(ReflectionExtensions, CreatesDefaultInstances) {
    EXPECT_TRUE(Types::CreateDefaultInstance(TypeOf<std::string>()) == Value(""));
    EXPECT_TRUE(Types::CreateDefaultInstance(TypeOf<engine::Vector3>()) == Value(engine::Vector3()));
    EXPECT_TRUE(Types::GetDefaultConstructorParameters(TypeOf<Item>()) == (base::Values{0, ""}));
    EXPECT_EQ(Types::CreateDefaultInstance(TypeOf<Item>()).As<Item>().count, 0);
    EXPECT_TRUE(Types::HasConstructor(TypeOf<Item>()));
    EXPECT_FALSE(Types::HasDefaultConstructor(TypeOf<Item>()));
    // A number counts as default constructible and yet has no empty constructor, so the two
    // queries are not interchangeable.
    EXPECT_TRUE(Types::HasDefaultConstructor(TypeOf<int>()));
    EXPECT_FALSE(Types::HasEmptyConstructor(TypeOf<int>()));

    base::Register<Hen>("Test.Hen", [](auto& type) { type.template Constructor<std::shared_ptr<Egg>>(); });
    base::Register<Egg>("Test.Egg", [](auto& type) { type.template Constructor<std::shared_ptr<Hen>>(); });
    // The circle between the two types must end in an error instead of endless recursion.
    EXPECT_THROW((void)Types::CreateDefaultInstance(TypeOf<Hen>()), base::ArgumentError);
}

TEST_F(ReflectionExtensions, FindsMethodsInDelegatesByTheirDeclaringType) {
    const auto satchel = Make<Satchel>("satchel");
    base::Event<> event;
    // An empty event simply lacks the method when a type is given, but a search by name alone
    // throws.
    EXPECT_FALSE(DelegateExtensions::Contains(event, TypeOf<Bag>(), "Open"));
    EXPECT_THROW((void)DelegateExtensions::Contains(event, "Open"), base::NullReferenceError);

    event += [] {};
    event += base::Bind<&Satchel::Open>(satchel);
    event += base::Bind<&Satchel::Close>(satchel);
    EXPECT_TRUE(DelegateExtensions::Contains(event, "Open"));
    EXPECT_TRUE(DelegateExtensions::Contains(event, TypeOf<Bag>(), "Open"));
    EXPECT_TRUE(DelegateExtensions::Contains(event, *satchel, "Close"));
    // The object stands for its exact type, Satchel, while Open is declared in Bag; the search by
    // Bag above does find it.
    EXPECT_FALSE(DelegateExtensions::Contains(event, *satchel, "Open"));
    EXPECT_FALSE(DelegateExtensions::Contains(event, ""));
}

TEST_F(ReflectionExtensions, DumpsPublicMembers) {
    Gauge gauge;
    // Private members are left out, a null item prints as nothing, and the property that throws is
    // logged and skipped while twice still follows.
    EXPECT_EQ(
        Dumper::Dump(gauge),
        "class Test.Gauge =\n{\nfields:\n\ton = True,\n\tlevel = 0.1,\n\titem = ,\nproperties:\n\ttwice = 0.2,\n}\n");
    EXPECT_TRUE(ConsoleHas("Dump exception: p.Name=broken"));
    EXPECT_EQ(TakeExceptions().size(), 1u);
    EXPECT_EQ(Dumper::Dump(gauge, "item"), "item = ");

    gauge.item = std::make_shared<Item>(2, "oil");
    EXPECT_EQ(Dumper::Dump(gauge, "item.name"), "item.name = oil");
    // An object at the end of a path is dumped in full below its name, whereas a simple value
    // stays on one line.
    EXPECT_EQ(Dumper::Dump(gauge, "item"), "item =\n" + Dumper::Dump(gauge.item));
    EXPECT_EQ(Dumper::Dump(gauge, "hidden"), "Field or Property hidden not found");
    EXPECT_EQ(Dumper::FindField(gauge, "item.count").As<int>(), 2);
    // FindField reports failure as a string value, so a caller cannot tell by an exception that
    // the path was wrong.
    EXPECT_EQ(Dumper::FindField(gauge, "a.b").As<std::string>(), "Field or Property a.b not found");

    // The expected text counts one line back from the check, so this call must stay directly above
    // it. Even a comment or blank line between the two would make the test fail.
    Dumper::Debug("here");
    EXPECT_TRUE(ConsoleHas(base::Format("[Debug] here at {0}:{1}, TestBody()", __FILE__, __LINE__ - 1)));
}

}  // namespace
}  // namespace lumbra::UtilityLibs
