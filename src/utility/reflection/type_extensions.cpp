/*
 * Builds default instances of reflected types and answers questions about their constructors,
 * kinds and members. Create and ArgumentsFor call each other: one makes a value, the other makes
 * the arguments that its first constructor needs. The types under construction travel down that
 * recursion, which is how a cycle is noticed and ended with an exception.
 */
#include "utility/reflection/type_extensions.h"

#include <algorithm>

#include "base/exception.h"
#include "engine/math/vector.h"

namespace lumbra::UtilityLibs::TypeExtensions {
namespace {

using base::TypeInfo;
using base::TypeKind;
using base::TypeOf;
using base::Value;
using base::Values;

/// The types whose constructors are waiting for their arguments.
using Unfinished = std::vector<const TypeInfo*>;

Value Create(const TypeInfo& declared, const Unfinished& unfinished);

// Takes its list by value, so a type pushed here is seen further down but not by the next
// parameter. Two parameters of one type are therefore fine; only a type nested within its own
// construction throws.
Values ArgumentsFor(const TypeInfo& type, Unfinished unfinished) {
    // An empty result tells Create to use the type's own Create instead of a constructor.
    if (type.CanCreate() || type.Constructors().empty()) return {};
    if (std::ranges::count(unfinished, &type) > 0) {
        throw base::ArgumentError("The constructor of " + type.FullName() + " needs an instance of that same type.");
    }
    unfinished.push_back(&type);
    Values arguments;
    for (const TypeInfo* parameter : type.Constructors().front().parameters) {
        arguments.push_back(Create(*parameter, unfinished));
    }
    return arguments;
}

Value Create(const TypeInfo& declared, const Unfinished& unfinished) {
    // Ends the recursion, so a constructor may take an optional of its own type.
    if (declared.Kind() == TypeKind::Optional) return {};
    const TypeInfo& type = declared.Content();
    const Values arguments = ArgumentsFor(type, unfinished);
    return arguments.empty() ? type.Create() : type.Constructors().front().Invoke({}, arguments);
}

bool Passes(const TypeInfo& memberType, const TypeFilter& filter) {
    return filter.empty() || std::ranges::any_of(filter, [&](const TypeInfo* wanted) {
               // A null entry matches nothing, so a filter of nulls alone selects no member. The
               // first test compares the types as declared, the last one their contents.
               return wanted && (*wanted == memberType || wanted->Kind() == TypeKind::Any ||
                                 memberType.Content().IsA(wanted->Content()));
           });
}

}  // namespace

Value CreateDefaultInstance(const TypeInfo& type) { return Create(type, {}); }

Values GetDefaultConstructorParameters(const TypeInfo& type) { return ArgumentsFor(type, {}); }

bool HasEmptyConstructor(const TypeInfo& type) {
    return type.CanCreate() && !type.IsPrimitive() && type.Kind() != TypeKind::Enumeration;
}

bool HasConstructor(const TypeInfo& type) { return HasEmptyConstructor(type) || !type.Constructors().empty(); }

// HasEmptyConstructor turns down primitives and enumerations; a value type passes here all the
// same.
bool HasDefaultConstructor(const TypeInfo& type) { return type.IsValueType() || HasEmptyConstructor(type); }

bool IsNumerical(const TypeInfo& type) {
    return type == TypeOf<int>() || type == TypeOf<float>() || type == TypeOf<double>();
}

bool IsVector(const TypeInfo& type) {
    return type == TypeOf<engine::Vector2>() || type == TypeOf<engine::Vector3>() || type == TypeOf<engine::Vector4>();
}

std::vector<std::string> GetFieldsPropertiesNames(const TypeInfo& type, int flags, const TypeFilter& filter) {
    std::vector<std::string> names;
    for (const auto& group : {type.Fields(flags), type.Properties(flags)}) {
        for (const base::MemberInfo* member : group) {
            if (Passes(*member->type, filter)) names.push_back(member->name);
        }
    }
    return names;
}

std::vector<std::string> GetFieldsPropertiesNames(const TypeInfo& type, const TypeFilter& filter) {
    return GetFieldsPropertiesNames(type, base::MemberFlags::All, filter);
}

}  // namespace lumbra::UtilityLibs::TypeExtensions
