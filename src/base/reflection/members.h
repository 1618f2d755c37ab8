#pragma once

#include <string>
#include <vector>

#include "base/value.h"

namespace base {

/// What a registration says of a member. Without any, the member is public.
using MemberTraits = unsigned;
inline constexpr MemberTraits kPrivate = 1;
/// Private, but authored and copied like a public member.
inline constexpr MemberTraits kSerialized = kPrivate | 2;
inline constexpr MemberTraits kObsolete = 4;
/// Follows from other members, as a world position does: data may set it, but a template's copy does not read it.
inline constexpr MemberTraits kDerived = 8;

/// The bits that select members in a look-up.
struct MemberFlags {
    static constexpr int Instance = 4;
    static constexpr int Static = 8;
    static constexpr int Public = 16;
    static constexpr int NonPublic = 32;
    /// Includes the static members of base types.
    static constexpr int FlattenHierarchy = 64;
    static constexpr int All = Instance | Static | Public | NonPublic | FlattenHierarchy;
};

/// What fields, properties and methods have in common.
struct Declaration {
    std::string name;
    const TypeInfo* declaringType = nullptr;
    MemberTraits traits = 0;
    bool isStatic = false;

    [[nodiscard]] bool IsPublic() const { return (traits & kPrivate) == 0; }
    [[nodiscard]] bool Has(MemberTraits trait) const { return (traits & trait) == trait; }

    /// The part of `object` that declares this member; null for a static one. Throws for an object without that part.
    [[nodiscard]] void* OwnerIn(const Value& object) const;
};

/// A field or a property.
struct MemberInfo : Declaration {
    const TypeInfo* type = nullptr;
    bool isConstant = false;

    /// A field has an address; a property has a getter and perhaps a setter.
    void* (*address)(void* owner) = nullptr;
    Value (*getter)(void* owner) = nullptr;
    void (*setter)(void* owner, const Value& value) = nullptr;

    [[nodiscard]] bool IsField() const { return address != nullptr; }
    [[nodiscard]] bool CanWrite() const { return IsField() ? !isConstant : setter != nullptr; }
    /// Whether data files may set it.
    [[nodiscard]] bool IsAuthored() const { return !isStatic && CanWrite() && (IsPublic() || Has(kSerialized)); }

    [[nodiscard]] Value Get(const Value& object) const;
    /// Throws ArgumentError when the member is read-only or `value` cannot be converted to its type.
    void Set(const Value& object, const Value& value) const;
};

/// A method or a constructor.
struct MethodInfo : Declaration {
    std::vector<const TypeInfo*> parameters;
    Value (*invoker)(void* owner, const Value* arguments) = nullptr;

    /// Absent for a method without a result. Throws ArgumentError when the arguments do not fit.
    Value Invoke(const Value& object, const Values& arguments = {}) const;
};

}  // namespace base
