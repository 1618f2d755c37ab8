#pragma once

#include <string>
#include <vector>

#include "base/reflection/type_info.h"

namespace lumbra::UtilityLibs {

/// Selects the members whose type is one of these or derives from one. An empty filter selects all.
using TypeFilter = std::vector<const base::TypeInfo*>;

namespace TypeExtensions {

/// Throws ArgumentError when the parameters of constructors lead back to a type that is being built.
[[nodiscard]] base::Value CreateDefaultInstance(const base::TypeInfo& type);
/// Default instances for the first constructor, unless there is one without parameters.
[[nodiscard]] base::Values GetDefaultConstructorParameters(const base::TypeInfo& type);

[[nodiscard]] bool HasEmptyConstructor(const base::TypeInfo& type);
[[nodiscard]] bool HasConstructor(const base::TypeInfo& type);
[[nodiscard]] bool HasDefaultConstructor(const base::TypeInfo& type);

/// Only int, float and double.
[[nodiscard]] bool IsNumerical(const base::TypeInfo& type);
[[nodiscard]] bool IsVector(const base::TypeInfo& type);

/// Fields, then properties. `flags` are bits of `base::MemberFlags`.
[[nodiscard]] std::vector<std::string> GetFieldsPropertiesNames(const base::TypeInfo& type, int flags,
                                                                const TypeFilter& filter = {});
[[nodiscard]] std::vector<std::string> GetFieldsPropertiesNames(const base::TypeInfo& type,
                                                                const TypeFilter& filter = {});

}  // namespace TypeExtensions
}  // namespace lumbra::UtilityLibs
