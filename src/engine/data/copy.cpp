/*
 * Duplicates a tree of scene objects through reflection. CopyStructure builds the dormant objects
 * and components and records each original with its copy. CopyValues then goes through these
 * pairs, copies member by member, and looks up every object reference it meets in `_copies` to
 * redirect it. Values that can contain others, such as lists, structures and shared data, are
 * taken apart recursively so that references deep inside are redirected too.
 */
#include "engine/data/copy.h"

#include <unordered_map>

#include "base/exception.h"
#include "base/reflection/type_info.h"
#include "engine/data/trees.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

using base::MemberInfo;
using base::TypeInfo;
using base::TypeKind;
using base::Value;

const TypeInfo& ExactTypeOf(const Component& component) {
    const TypeInfo& type = base::TypeOfObject(component);
    // The type found may be that of a base class. A copy made from it would be a component of that
    // base, without the members of the real class.
    if (type.Id() != typeid(component)) {
        throw base::InvalidOperationError(component.ToString() + " cannot be copied: its own type is not registered.");
    }
    return type;
}

/// Makes all objects and components first and fills them afterwards, so that a reference may point anywhere.
class TreeCopier {
public:
    void CopyStructure(const SceneObject& original, SceneObject& copy) {
        Pair(original, copy);
        std::unordered_map<const TypeInfo*, size_t> counts;
        for (const auto& component : original.Components()) {
            const TypeInfo& type = ExactTypeOf(*component);
            // Components are matched by type and position within that type: the first two of one
            // type ask for 0 and 1. The count starts at zero for a type not met before.
            Pair(*component, *data::EnsureComponentAt(copy, type, counts[&type]++));
        }
        for (const auto& child : original.GetTransform().Children()) {
            const auto childCopy = SceneObject::CreateDormant(child->Name());
            childCopy->GetTransform().SetParent(&copy.GetTransform(), Keep::Local);
            CopyStructure(child->Owner(), *childCopy);
        }
    }

    void CopyValues() {
        for (const auto& [original, copy] : _pairs) {
            const TypeInfo& type = *original.Type();
            CopyMembers(type, original.AddressAs(type), copy.Require(type));
        }
        // A second loop, so that a component's hook finds the members of all the tree's objects
        // already filled, whatever their order in `_pairs`.
        for (const auto& [original, copy] : _pairs) {
            if (const TypeInfo* type = copy.Type()) type->RunAfterLoad(copy.AddressAs(*type));
        }
    }

private:
    void Pair(const Object& original, Object& copy) {
        _pairs.emplace_back(original, copy);
        // The key is the address as a `base::Object`, the same pointer that Remapped looks up.
        _copies.emplace(static_cast<const base::Object*>(&original), copy);
    }

    // Plain assignment of a value that holds references would leave the copy pointing into the
    // original tree. That is why only the kinds left to the default case are assigned outright
    // here.
    void Copy(const TypeInfo& type, const void* from, void* to) {
        switch (type.Kind()) {
            case TypeKind::Optional:
            case TypeKind::List:
            case TypeKind::Map: CopyItems(type, from, to); break;
            case TypeKind::Handle:
            case TypeKind::Any: type.Write(to, Remapped(type.Read(from))); break;
            case TypeKind::Shared: type.Write(to, CopyOfShared(type.Read(from))); break;
            case TypeKind::Class: CopyInstance(type, from, to); break;
            default: type.TryAssign(to, from);
        }
    }

    void CopyItems(const TypeInfo& type, const void* from, void* to) {
        // The new object may have items of its own from its construction; without clearing, the
        // copied ones would be added to them.
        type.ClearItems(to);
        type.ForEachItem(from, [&](std::string_view key, const void* item) {
            const auto copy = type.Element().Allocate();
            Copy(type.Element(), item, copy.get());
            type.AddItem(to, key, copy.get());
        });
    }

    void CopyInstance(const TypeInfo& type, const void* from, void* to) {
        // Of a type that lists no members nothing is known, so all of it counts.
        if (type.AuthoredMembers().empty()) type.TryAssign(to, from);
        // The cast is needed because member addresses and getters take a mutable owner.
        // CopyMembers itself assigns nothing to it.
        CopyMembers(type, const_cast<void*>(from), to);
        // The hook of a nested structure runs at once, when other objects of the tree may still be
        // unfilled.
        type.RunAfterLoad(to);
    }

    void CopyMembers(const TypeInfo& type, void* from, void* to) {
        for (const MemberInfo* member : type.AuthoredMembers()) {
            if (member->Has(base::kDerived)) continue;
            // A member's accessors expect the class that declares it, whose part may lie at
            // another address within the object.
            void* fromOwner = type.Cast(from, *member->declaringType);
            void* toOwner = type.Cast(to, *member->declaringType);
            if (member->IsField()) {
                Copy(*member->type, member->address(fromOwner), member->address(toOwner));
            } else {
                // A property has no address to copy between, so its value is fetched, copied and
                // handed to the setter.
                member->setter(toOwner, CopyOfValue(*member->type, member->getter(fromOwner)));
            }
        }
    }

    Value CopyOfValue(const TypeInfo& type, const Value& value) {
        // This relies on the order of TypeKind: what stands up to Text is passed on as it is. A
        // kind that can hold references has to come after Text, or they would not be redirected.
        if (type.Kind() <= TypeKind::Text) return value;
        const auto from = type.Allocate();
        const auto to = type.Allocate();
        type.Write(from.get(), value);
        Copy(type, from.get(), to.get());
        return type.Read(to.get());
    }

    /// Plain data behind a shared pointer belongs to the tree. Pointers to one original lead to one copy.
    Value CopyOfShared(const Value& original) {
        const TypeInfo* type = original.Type();
        // Null, engine objects and types that cannot be created by reflection get no new instance.
        // They stay shared, or lead to the copy if they belong to the tree.
        if (!type || original.Is<Object>() || !type->IsRegistered() || !type->CanCreate()) return Remapped(original);
        void* address = original.AddressAs(*type);
        if (const auto known = _sharedCopies.find(address); known != _sharedCopies.end()) return known->second.copy;

        Value copy = type->Create();
        // Recorded before it is filled, because the data may lead back to itself. If A points to B
        // and B to A, B finds the copy of A here instead of starting another without end.
        _sharedCopies.emplace(address, SharedCopy{original, copy});
        CopyInstance(*type, address, copy.AddressAs(*type));
        return copy;
    }

    Value Remapped(const Value& value) const {
        if (const auto* items = value.TryGet<base::Values>()) {
            base::Values remapped;
            for (const Value& item : *items) remapped.push_back(Remapped(item));
            return remapped;
        }
        const auto found = _copies.find(value.GetObject());
        // What is not in the map, such as an asset, an outside object or a plain value, is
        // returned unchanged.
        return found == _copies.end() ? value : found->second;
    }

    /// Holds the original too, so that its address is not given to another while it serves as a key.
    struct SharedCopy {
        Value original;
        Value copy;
    };

    // An object comes before its components, and these before its children. The hooks run in this
    // order.
    std::vector<std::pair<Value, Value>> _pairs;
    std::unordered_map<const base::Object*, Value> _copies;
    std::unordered_map<const void*, SharedCopy> _sharedCopies;
};

}  // namespace

Handle<SceneObject> CopyTree(const SceneObject& original) {
    Handle<SceneObject> copy = SceneObject::CreateDormant(original.Name());
    try {
        TreeCopier copier;
        copier.CopyStructure(original, *copy);
        copier.CopyValues();
    } catch (...) {
        // Destroying the root is enough, since each child is attached to its parent's copy before
        // its own subtree is built.
        DestroyImmediate(copy);
        throw;
    }
    return copy;
}

}  // namespace engine
