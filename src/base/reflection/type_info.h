#pragma once

#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "base/reflection/members.h"

namespace base {

namespace detail {
class TypeEditor;
}

/// One entry of the reflection table; entries are compared by address.
///
/// Any type has a kind and can be read, written and held in a `Value`. Registration adds its name, bases and members.
/// Types are registered on the main thread, before other threads use them; reading is then safe anywhere.
class TypeInfo {
public:
    explicit TypeInfo(const detail::Shape& shape);
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;
    bool operator==(const TypeInfo& other) const { return this == &other; }

    /// The registered name, such as "Framework.UI.Dialog". An unregistered class goes by its name in the source.
    [[nodiscard]] std::string FullName() const;
    /// Without namespaces.
    [[nodiscard]] std::string Name() const;
    /// As the compiler knows it: "engine::ui::Image".
    [[nodiscard]] std::string SourceName() const;
    [[nodiscard]] std::string ToString() const { return FullName(); }
    [[nodiscard]] const std::type_info& Id() const { return *_shape.id; }
    [[nodiscard]] TypeKind Kind() const { return _shape.kind; }
    [[nodiscard]] bool IsRegistered() const { return !_name.empty(); }
    /// Whether it derives from `Object`.
    [[nodiscard]] bool IsObject() const { return _shape.isObject; }
    /// Booleans, characters and numbers.
    [[nodiscard]] bool IsPrimitive() const { return Kind() <= TypeKind::Float; }
    /// Primitives, enumerations and plain copyable structures.
    [[nodiscard]] bool IsValueType() const;

    /// What an optional, list, map, handle or shared pointer holds; an enumeration's underlying type.
    [[nodiscard]] const TypeInfo& Element() const { return _shape.element(); }
    /// The type itself, or what it holds if it is an optional, a handle or a shared pointer.
    [[nodiscard]] const TypeInfo& Content() const;

    /// Whether it is `other` or derives from it through registered bases.
    [[nodiscard]] bool IsA(const TypeInfo& other) const;
    /// Whether `object` is an instance of this type or of one derived from it.
    [[nodiscard]] bool Describes(const Object& object) const {
        return _shape.fromObject && _shape.fromObject(const_cast<Object*>(&object));
    }
    /// The `target` part of the instance at `address`; null when it has none.
    [[nodiscard]] void* Cast(void* address, const TypeInfo& target) const;

    // Own members come in the order of registration, then those of the bases, less their private ones.
    [[nodiscard]] std::vector<const MemberInfo*> Fields(int flags = MemberFlags::All) const;
    [[nodiscard]] std::vector<const MemberInfo*> Properties(int flags = MemberFlags::All) const;
    /// The field of that name, else the property, else null. Throws AmbiguousMatchError for several properties.
    [[nodiscard]] const MemberInfo* FindMember(std::string_view name, int flags = MemberFlags::All) const;
    /// Null when there is none. Throws AmbiguousMatchError for several; an override is not a second method.
    [[nodiscard]] const MethodInfo* FindMethod(std::string_view name) const;
    /// All methods of that name, the private ones of bases too, most derived first.
    [[nodiscard]] std::vector<const MethodInfo*> FindMethods(std::string_view name) const;
    /// All that data files may set, the serialized fields of bases included. Bases come first.
    [[nodiscard]] std::vector<const MemberInfo*> AuthoredMembers() const;

    /// The registered constructors, which all take arguments.
    [[nodiscard]] const std::list<MethodInfo>& Constructors() const { return _constructors; }
    /// Whether `Create` works. A class that derives from `Object` must be registered for that.
    [[nodiscard]] bool CanCreate() const { return _create != nullptr; }
    /// A new instance, owned by the result. Throws InvalidOperationError without a parameterless constructor.
    [[nodiscard]] Value Create() const;
    /// Runs the after-load hooks of the instance at `address`, those of its bases first.
    void RunAfterLoad(void* address) const;

    /// In the order of their values.
    [[nodiscard]] const std::vector<Enumerator>& Enumerators() const { return _enumerators; }

    /// `value` as something that fits this type: numbers are widened, and an absent value becomes the default unless
    /// the type can be absent. Throws ArgumentError when it does not fit.
    [[nodiscard]] Value Convert(const Value& value) const;

    // The rest works on the memory of an instance, for code that walks through whole structures.

    /// The memory of a new default instance. Unlike `Create`, it gives an optional or a handle itself, not its content.
    [[nodiscard]] std::shared_ptr<void> Allocate() const;
    /// A copy; what cannot be copied is borrowed.
    [[nodiscard]] Value Read(const void* address) const;
    void Write(void* address, const Value& value) const;
    /// False, with nothing done, for a type that cannot be assigned.
    bool TryAssign(void* to, const void* from) const;

    // For primitives and enumerations.
    [[nodiscard]] bool IsSigned() const { return _shape.isSigned; }
    [[nodiscard]] int64_t ReadInteger(const void* address) const;
    [[nodiscard]] double ReadFloat(const void* address) const;
    /// False, with nothing written, when the number is out of the type's range.
    [[nodiscard]] bool TryWriteInteger(void* address, bool isNegative, uint64_t magnitude) const;
    void WriteFloat(void* address, double number) const;

    // For optionals, lists and maps. Only maps have keys.
    template <class F>
    void ForEachItem(const void* container, F visit) const {
        struct Visitor final : detail::ItemVisitor {
            explicit Visitor(F& function) : function(function) {}
            void Visit(std::string_view key, const void* item) override { function(key, item); }
            F& function;
        } visitor(visit);
        _shape.visitItems(container, visitor);
    }
    void ClearItems(void* container) const { _shape.clear(container); }
    /// Moves `item` in.
    void AddItem(void* container, std::string_view key, void* item) const { _shape.add(container, key, item); }

private:
    friend class Value;
    friend class detail::TypeEditor;

    struct BaseClass {
        const TypeInfo* type;
        void* (*cast)(void*);
    };

    template <class Member>
    void Collect(std::list<Member> TypeInfo::* list, std::vector<const Member*>& found) const;
    [[nodiscard]] bool Selects(const Declaration& member, int flags) const;
    [[nodiscard]] std::vector<const MemberInfo*> Select(bool fields, int flags) const;
    [[nodiscard]] Value Widen(const Value& number) const;

    const detail::Shape& _shape;
    std::string _name;
    void* (*_create)() = nullptr;
    Object* (*_toObject)(void*) = nullptr;
    void (*_afterLoad)(void*) = nullptr;
    std::vector<BaseClass> _bases;
    std::list<MemberInfo> _members;
    std::list<MethodInfo> _methods;
    std::list<MethodInfo> _constructors;
    std::vector<Enumerator> _enumerators;
};

/// The type registered under that full name, else the only one with that simple name, else null.
/// Throws AmbiguousMatchError when several share the simple name.
[[nodiscard]] const TypeInfo* FindType(std::string_view name);
/// Null for a type that the table has not met.
[[nodiscard]] const TypeInfo* FindType(const std::type_info& id);
/// The object's own type or, if that is not registered, its most derived base that is.
[[nodiscard]] const TypeInfo& TypeOfObject(const Object& object);

}  // namespace base
