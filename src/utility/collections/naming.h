#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"
#include "utility/collections/items.h"
#include "utility/interfaces.h"

namespace lumbra::UtilityLibs {

/// Functions over lists of named items, which may be held by value, by pointer or by handle.
namespace INamableExtensions {
namespace detail {

/// The indexes of the names in dictionary order; equal names keep theirs.
std::vector<size_t> SortedOrder(std::span<const std::string> names);
std::string FirstFreeName(std::string_view name, std::span<const std::string> taken);

}  // namespace detail

template <Items::List L>
[[nodiscard]] std::vector<std::string> GetNames(const L& namables) {
    return Items::Map(namables, [](const auto& item) { return std::string(Items::Content(item).Name()); });
}

/// In dictionary order (a, B, c). Items of one name keep their order.
template <Items::List L>
void Sort(L& namables) {
    auto sorted =
        Items::Map(detail::SortedOrder(GetNames(namables)), [&](size_t index) { return std::move(namables[index]); });
    std::move(sorted.begin(), sorted.end(), std::begin(namables));
}

/// The first of "Tree", "Tree1", "Tree2" and so on that no other entry has. `oldName` is always free.
/// Absent entries are passed over among engine objects, and an error among others.
template <class Named, Items::List L>
[[nodiscard]] std::string GetUniqueName(const Named& namable, std::string_view newName, std::string_view oldName,
                                        const L& array) {
    std::vector<std::string> taken;
    for (const auto& entry : array) {
        if constexpr (std::is_base_of_v<engine::Object, Named> && Items::MayBeAbsent<Items::ItemOf<L>>) {
            if (!entry) continue;
        }
        const auto& other = Items::Content(entry);
        const bool isItself = dynamic_cast<const void*>(&other) == dynamic_cast<const void*>(&namable);
        if (!isItself && other.Name() != oldName) taken.push_back(other.Name());
    }
    return detail::FirstFreeName(newName, taken);
}

template <class Named, Items::List L>
[[nodiscard]] std::string GetUniqueName(const Named& namable, std::string_view newName, const L& array) {
    return GetUniqueName(namable, newName, namable.Name(), array);
}

/// `emptyName` stands in for an empty `newName`.
template <class Named, Items::List L>
[[nodiscard]] std::string GetUniqueName(const Named& namable, std::string_view newName, std::string_view oldName,
                                        std::string_view emptyName, const L& array) {
    return GetUniqueName(namable, newName.empty() ? emptyName : newName, oldName, array);
}

/// Gives the item the name that `GetUniqueName` finds for the same arguments.
template <class Named, class... Arguments>
void SetUniqueName(Named& namable, const Arguments&... arguments) {
    namable.SetName(GetUniqueName(namable, arguments...));
}

}  // namespace INamableExtensions

namespace ObjectExtensions {
using INamableExtensions::GetUniqueName;
using INamableExtensions::SetUniqueName;
}  // namespace ObjectExtensions

}  // namespace lumbra::UtilityLibs
