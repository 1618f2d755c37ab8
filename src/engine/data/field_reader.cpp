/*
 * Fills C++ instances from parsed nodes by walking the reflection data of their types. Read
 * chooses a path by the kind of type, and containers, structures and members call back into it, so
 * nesting in the data becomes recursion here. References either build a new instance or look up an
 * existing one, among the file's objects or through its resolver. The reader holds a reference to
 * the index and a plain pointer to the owner, so both must outlive it.
 */
#include "engine/data/field_reader.h"

#include "engine/data/scalars.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/scene/component.h"

namespace engine::data {
namespace {

using base::MemberInfo;
using base::TypeInfo;
using base::TypeKind;
using base::TypeOf;
using base::Value;

// An unquoted # after a space starts a YAML comment and the value arrives as null, hence the hint
// about quotes.
Color ReadColor(const Place& place) {
    const auto color = Color::Parse(place.node.text);
    if (!color) place.Fail("expected a colour, such as \"#RRGGBB\" in quotes");
    return *color;
}

std::shared_ptr<void> Allocate(const Place& place, const TypeInfo& type) {
    return place.Guard([&] { return type.Allocate(); });
}

}  // namespace

void RunAfterLoad(const Place& place, const Value& instance) {
    // An earlier hook may have destroyed it.
    if (const TypeInfo* type = instance.Type()) place.Guard([&] { type->RunAfterLoad(instance.AddressAs(*type)); });
}

void FieldReader::ReadMembers(const Place& place, const Value& instance) const {
    // A key with nothing after it is a null node, and leaves the instance as it was.
    if (place.node.kind == Node::Kind::Null) return;
    place.Expect(Node::Kind::Map, "fields");
    for (const auto& item : place.node.items) ReadMember(place.Of(item), item.key, instance);
}

void FieldReader::ReadMember(const Place& place, std::string_view name, const Value& instance) const {
    // Checked for each member, as setting an earlier one may have destroyed the object, and then
    // Type() gives null.
    if (instance.IsAbsent()) place.Fail("the object has been destroyed");
    const TypeInfo& type = *instance.Type();
    const MemberInfo* found = nullptr;
    // The last one is that of the most derived type.
    for (const MemberInfo* member : type.AuthoredMembers()) {
        if (member->name == name) found = member;
    }
    if (!found) place.Fail(type.Name() + (type.IsRegistered() ? " has no such field" : " is not registered"));
    ReadInto(place, *found, instance);
}

// Makes a default instance and reads over it. Hooks need no call here, because ReadStructure ends
// by running them.
Value FieldReader::ReadNew(const Place& place, const TypeInfo& type) const {
    if (IsTreeType(type)) place.Fail("a " + type.Name() + " cannot be made outside a tree of objects");
    Value instance = place.Guard([&] { return type.Create(); });
    if (instance.IsAbsent()) place.Fail("a " + type.Name() + " cannot be read");
    Read(place, type, instance.AddressAs(type));
    return instance;
}

void FieldReader::Read(const Place& place, const TypeInfo& type, void* address) const {
    switch (type.Kind()) {
        case TypeKind::Optional:
        case TypeKind::List:
        case TypeKind::Map: ReadContainer(place, type, address); break;
        case TypeKind::Handle:
        case TypeKind::Shared: type.Write(address, ReadReference(place, type.Element())); break;
        case TypeKind::Any: type.Write(address, ReadUntyped(place)); break;
        case TypeKind::Class: ReadStructure(place, Value::At(type, address)); break;
        default: ReadScalar(place, type, address);
    }
}

void FieldReader::ReadInto(const Place& place, const MemberInfo& member, const Value& instance) const {
    const TypeInfo& type = *member.type;
    void* owner = place.Guard([&] { return member.OwnerIn(instance); });
    if (member.IsField()) return Read(place, type, member.address(owner));

    // A property is read into a temporary and handed to its setter once, complete. If reading
    // fails, the setter is not called and the property keeps its value.
    const auto value = Allocate(place, type);
    // A structure keeps the parts that the file leaves out.
    if (type.Kind() == TypeKind::Class) place.Guard([&] { type.Write(value.get(), member.getter(owner)); });
    Read(place, type, value.get());
    place.Guard([&] { member.setter(owner, type.Read(value.get())); });
}

void FieldReader::ReadContainer(const Place& place, const TypeInfo& type, void* address) const {
    const auto add = [&](const Place& itemPlace, std::string_view key) {
        const auto item = Allocate(itemPlace, type.Element());
        Read(itemPlace, type.Element(), item.get());
        type.AddItem(address, key, item.get());
    };
    // The data replaces earlier items instead of adding to them, so a null node leaves the
    // container empty.
    type.ClearItems(address);
    if (place.node.kind == Node::Kind::Null) return;
    // The node itself is the one item of an optional, so no list or map is expected around it.
    if (type.Kind() == TypeKind::Optional) return add(place, {});

    const bool isList = type.Kind() == TypeKind::List;
    place.Expect(isList ? Node::Kind::List : Node::Kind::Map, isList ? "a list" : "a map");
    for (const auto& item : place.node.items) add(place.Of(item), item.key);
}

void FieldReader::ReadStructure(const Place& place, const Value& instance) const {
    const Node& node = place.node;
    if (node.kind == Node::Kind::Map) {
        ReadMembers(place, instance);
    } else if (instance.Is<Quaternion>() && node.items.size() == 3) {
        // Three values are Euler angles, such as [0, 90, 0]. This case must come before the plain
        // list, which would assign them to the first three members.
        Vector3 angles;
        ReadInOrder(place, &angles);
        instance.As<Quaternion&>() = Quaternion::FromEuler(angles);
    } else if (node.kind == Node::Kind::List) {
        ReadInOrder(place, instance);
    } else if (instance.Is<Color>()) {
        instance.As<Color&>() = ReadColor(place);
    } else {
        place.Fail("expected the fields of " + instance.Type()->Name());
    }
    // Runs once all members are set. The hooks of nested structures have run by then, as each ends
    // its own read here.
    RunAfterLoad(place, instance);
}

void FieldReader::ReadInOrder(const Place& place, const Value& instance) const {
    const TypeInfo& type = *instance.Type();
    if (!type.IsRegistered()) place.Fail(type.Name() + " is not registered");
    auto members = type.AuthoredMembers();
    std::erase_if(members, [](const MemberInfo* member) { return member->Has(base::kDerived); });
    // A type that wraps a single list takes the whole node for it: [1, 2, 3] becomes three items
    // of that list, not values for three members.
    if (members.size() == 1 && members[0]->type->Kind() == TypeKind::List)
        return ReadInto(place, *members[0], instance);

    const auto& items = place.node.items;
    // Fewer values are allowed: with three members, [1, 2] sets the first two and keeps the third.
    // Reordering members changes what existing files mean.
    if (items.size() > members.size()) place.Fail("too many values for " + type.Name());
    for (size_t i = 0; i < items.size(); ++i) ReadInto(place.Of(items[i]), *members[i], instance);
}

// The order of the tests decides the meaning: null clears, the asset tag looks up, another tag
// names the derived type to build, and a bare text for an object type is a name.
Value FieldReader::ReadReference(const Place& place, const TypeInfo& type) const {
    const Node& node = place.node;
    if (node.kind == Node::Kind::Null) return {};
    if (node.tag == "asset") return FindAsset(place, type);
    if (!node.tag.empty()) return ReadNew(place, RequireType(place, node.tag, type));
    if (node.kind != Node::Kind::Scalar || !type.IsObject()) return ReadNew(place, type);

    // With an owner, a base type that components share may also name something in the tree.
    // Without one, such a name goes to the resolver.
    const bool mayBeInTree = IsTreeType(type) || (_self && TypeOf<Component>().IsA(type));
    return mayBeInTree ? _objects.Find(place, type, _self) : FindAsset(place, type);
}

}  // namespace engine::data
