/*
 * Reads the type and the number out of a boxed value for the array templates, and throws for an
 * absent one.
 */
#include "utility/collections/array_extensions.h"

namespace lumbra::UtilityLibs::ArrayExtensions::detail {

const base::TypeInfo& TypeOfItem(const base::Value& item) {
    if (item.IsAbsent()) throw base::NullReferenceError("The item is absent.");
    return *item.Type();
}

double NumberOf(const base::Value& item) {
    const base::TypeInfo& type = TypeOfItem(item);
    const void* address = item.AddressAs(type);
    if (type.Kind() == base::TypeKind::Float) return type.ReadFloat(address);
    if (type.IsPrimitive() || type.Kind() == base::TypeKind::Enumeration) {
        const int64_t bits = type.ReadInteger(address);
        // Unsigned bits are widened as uint64_t, or the largest 64-bit value would become -1.
        return type.IsSigned() ? static_cast<double>(bits) : static_cast<double>(static_cast<uint64_t>(bits));
    }
    // Without an object, the hash of the item's text counts.
    return item.GetObject() ? NumberOf(base::Handle(item.GetObject())) : NumberOf(item.ToString());
}

}  // namespace lumbra::UtilityLibs::ArrayExtensions::detail
