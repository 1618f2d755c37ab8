/*
 * Answers questions about one table entry: what it is called, what it derives from and which
 * members it offers. Member queries gather candidates depth-first through the registered bases, a
 * type's own before those of its bases, and the selection steps rely on that order to let a
 * derived member displace an inherited one. Everything after the constructor only reads the entry,
 * so bases and members must be registered before a query can find them.
 */
#include "base/reflection/type_info.h"

#include <algorithm>

#include "base/exception.h"
#include "base/symbols.h"
#include "base/text/format.h"
#include "base/text/strings.h"

namespace base {
namespace {

// Names are left to the caller. Two methods of one type never override each other, even with equal
// parameters, so such a pair stays ambiguous.
bool Overrides(const MethodInfo& derived, const MethodInfo& method) {
    return derived.declaringType != method.declaringType && derived.parameters == method.parameters;
}

}  // namespace

TypeInfo::TypeInfo(const detail::Shape& shape) : _shape(shape), _create(shape.create) {
    std::vector<Enumerator> declared;
    if (shape.enumerators) shape.enumerators(declared);
    for (const auto& member : declared) {
        // Inserting at the upper bound keeps the list sorted and leaves equal values in the order
        // they came: 2, 0, 2 becomes 0, first 2, second 2.
        _enumerators.insert(std::ranges::upper_bound(_enumerators, member.value, {}, &Enumerator::value), member);
    }
}

// Wrappers build on their element's name, so a list of optional signed 4-byte integers is
// "Int32?[]". Handles and shared pointers add nothing, so they share a name with what they hold.
std::string TypeInfo::FullName() const {
    if (IsRegistered()) return _name;
    switch (Kind()) {
        case TypeKind::Boolean: return "Boolean";
        case TypeKind::Character: return "Char";
        case TypeKind::Integer: return Format(IsSigned() ? "Int{0}" : "UInt{0}", _shape.numberSize * 8);
        case TypeKind::Float: return _shape.numberSize == sizeof(float) ? "Float" : "Double";
        case TypeKind::Text: return "String";
        case TypeKind::Any: return "Value";
        case TypeKind::Optional: return Element().FullName() + "?";
        case TypeKind::List: return Element().FullName() + "[]";
        case TypeKind::Map: return "Map<" + Element().FullName() + ">";
        case TypeKind::Handle:
        case TypeKind::Shared: return Element().FullName();
        default: return Replace(SourceName(), "::", ".");
    }
}

std::string TypeInfo::Name() const {
    const std::string full = FullName();
    // Only dots before a '<' count. "Framework.UI.Dialog" is cut after index 12, giving "Dialog";
    // "Map<Framework.UI.Dialog>" has no dot before its bracket, so npos + 1 wraps to 0 and the
    // whole name stays.
    return full.substr(full.rfind('.', full.find('<')) + 1);
}

std::string TypeInfo::SourceName() const { return Demangle(Id().name()); }

bool TypeInfo::IsValueType() const {
    if (Kind() == TypeKind::Class) return _shape.create && _shape.clone && !_shape.fromObject;
    return IsPrimitive() || Kind() == TypeKind::Enumeration;
}

const TypeInfo& TypeInfo::Content() const {
    const bool wraps = Kind() == TypeKind::Optional || Kind() == TypeKind::Handle || Kind() == TypeKind::Shared;
    return wraps ? Element().Content() : *this;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Object matches even if no registered base leads to it; other types need such a path.
    if (*this == other || (IsObject() && other.Id() == typeid(Object))) return true;
    return std::ranges::any_of(_bases, [&](const BaseClass& base) { return base.type->IsA(other); });
}

void* TypeInfo::Cast(void* address, const TypeInfo& target) const {
    if (*this == target) return address;
    for (const auto& base : _bases) {
        // With several bases, a part may start at another address, so the pointer is adjusted at
        // each step before going deeper. The first path that reaches the target wins.
        if (void* part = base.type->Cast(base.cast(address), target)) return part;
    }
    return nullptr;
}

template <class Member>
void TypeInfo::Collect(std::list<Member> TypeInfo::* list, std::vector<const Member*>& found) const {
    // List nodes don't move, so these pointers survive later additions.
    for (const Member& member : this->*list) found.push_back(&member);
    for (const auto& base : _bases) base.type->Collect(list, found);
}

bool TypeInfo::Selects(const Declaration& member, int flags) const {
    const auto has = [flags](int flag) { return (flags & flag) != 0; };
    if (member.declaringType != this) {
        if (!member.IsPublic() || (member.isStatic && !has(MemberFlags::FlattenHierarchy))) return false;
    }
    // Both axes need a flag: Instance without Public or NonPublic selects nothing.
    return has(member.isStatic ? MemberFlags::Static : MemberFlags::Instance) &&
           has(member.IsPublic() ? MemberFlags::Public : MemberFlags::NonPublic);
}

std::vector<const MemberInfo*> TypeInfo::Select(bool fields, int flags) const {
    std::vector<const MemberInfo*> all;
    Collect(&TypeInfo::_members, all);
    std::vector<const MemberInfo*> selected;
    for (const MemberInfo* member : all) {
        if (member->IsField() != fields || !Selects(*member, flags)) continue;
        const auto overrides = [&](const MemberInfo* derived) {
            return derived->name == member->name && derived->declaringType != member->declaringType;
        };
        // Comparing with `selected` means that a derived property the flags rejected hides
        // nothing. Fields skip the test, as a same-named base field has storage of its own.
        if (fields || std::ranges::none_of(selected, overrides)) selected.push_back(member);
    }
    return selected;
}

std::vector<const MemberInfo*> TypeInfo::Fields(int flags) const { return Select(true, flags); }

std::vector<const MemberInfo*> TypeInfo::Properties(int flags) const { return Select(false, flags); }

const MemberInfo* TypeInfo::FindMember(std::string_view name, int flags) const {
    for (const MemberInfo* field : Fields(flags)) {
        if (field->name == name) return field;
    }
    auto properties = Properties(flags);
    std::erase_if(properties, [&](const MemberInfo* property) { return property->name != name; });
    // Select drops a namesake from another type, so those left here share one declaring type.
    if (properties.size() > 1) throw AmbiguousMatchError(Format("{0} has several properties {1}.", FullName(), name));
    return properties.empty() ? nullptr : properties.front();
}

std::vector<const MethodInfo*> TypeInfo::FindMethods(std::string_view name) const {
    std::vector<const MethodInfo*> all;
    Collect(&TypeInfo::_methods, all);
    std::vector<const MethodInfo*> found;
    for (const MethodInfo* method : all) {
        const auto overrides = [&](const MethodInfo* derived) { return Overrides(*derived, *method); };
        if (method->name == name && std::ranges::none_of(found, overrides)) found.push_back(method);
    }
    return found;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    auto methods = FindMethods(name);
    // Filtering comes after overrides are resolved: a base's private method first displaces its
    // own base's public one, then is dropped itself.
    std::erase_if(methods, [&](const MethodInfo* method) { return !Selects(*method, MemberFlags::All); });
    if (methods.size() > 1) throw AmbiguousMatchError(Format("{0} has several methods {1}.", FullName(), name));
    return methods.empty() ? nullptr : methods.front();
}

std::vector<const MemberInfo*> TypeInfo::AuthoredMembers() const {
    std::vector<const MemberInfo*> authored;
    for (const auto& base : _bases) {
        const auto inherited = base.type->AuthoredMembers();
        authored.insert(authored.end(), inherited.begin(), inherited.end());
    }
    for (const MemberInfo& member : _members) {
        if (member.IsAuthored()) authored.push_back(&member);
    }
    return authored;
}

void TypeInfo::RunAfterLoad(void* address) const {
    // Each hook casts its pointer straight to its own class, so it must get that base's part, not
    // the whole instance's address.
    for (const auto& base : _bases) base.type->RunAfterLoad(base.cast(address));
    if (_afterLoad) _afterLoad(address);
}

}  // namespace base
