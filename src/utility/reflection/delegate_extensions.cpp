/*
 * Tells whether a delegate would call a method of a given name, by searching its entries for the
 * name and, if wanted, the declaring type.
 */
#include "utility/reflection/delegate_extensions.h"

#include <algorithm>

#include "base/exception.h"
#include "base/reflection/type_info.h"

namespace lumbra::UtilityLibs::DelegateExtensions {
namespace {

/// Without a `type`, any will do.
bool Calls(const InvocationList& del, const std::type_info* type, std::string_view methodName) {
    return std::ranges::any_of(del.entries, [&](const base::CallbackBase& entry) {
        const std::type_info* declaring = entry.DeclaringType();
        // The null test must stay first, as the type is dereferenced next.
        return declaring && (!type || *declaring == *type) && entry.MethodName() == methodName;
    });
}

}  // namespace

bool Contains(const InvocationList& del, const base::TypeInfo& type, std::string_view methodName) {
    return Calls(del, &type.Id(), methodName);
}

bool Contains(const InvocationList& del, const base::Object& obj, std::string_view methodName) {
    return Calls(del, &typeid(obj), methodName);
}

bool Contains(const InvocationList& del, std::string_view methodName) {
    // Only this form throws; the typed ones find nothing in an empty list and return false.
    if (del.entries.empty()) throw base::NullReferenceError("The delegate is absent.");
    return Calls(del, nullptr, methodName);
}

}  // namespace lumbra::UtilityLibs::DelegateExtensions
