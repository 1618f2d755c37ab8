#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>

#include "base/exception.h"
#include "base/text/format.h"
#include "utility/math/masks.h"

namespace lumbra::UtilityLibs::EnumExtensions {

/// True when the masks have any bit in common.
[[nodiscard]] constexpr bool Contains(Axis axis, Axis otherAxis) {
    return (static_cast<int>(axis) & static_cast<int>(otherAxis)) != 0;
}
[[nodiscard]] constexpr bool Contains(Channels channels, Channels otherChannels) {
    return Contains(static_cast<Axis>(channels), static_cast<Axis>(otherChannels));
}

namespace detail {

template <base::NamedEnum E>
constexpr auto MembersByValue() {
    auto members = base::kEnumNames<E>;
    std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.value < b.value; });
    return members;
}

template <base::NamedEnum T>
T MemberNamed(std::string_view name) {
    if (const auto member = base::ParseEnum<T>(name)) return *member;
    throw base::ArgumentError(base::Format("The enumeration has no member '{0}'.", name));
}

}  // namespace detail

/// The member of `T` at the place that `e` counts to, in the order of values. The index is clamped.
template <base::NamedEnum T, class E>
    requires std::is_enum_v<E>
[[nodiscard]] T ConvertByIndex(E e) {
    constexpr auto members = detail::MembersByValue<T>();
    return members[std::clamp<int64_t>(static_cast<int64_t>(e), 0, members.size() - 1)].value;
}

/// A value without a name of its own is taken as a combination of flags. Throws ArgumentError when `T` lacks a name.
template <base::NamedEnum T, base::NamedEnum E>
[[nodiscard]] T ConvertByName(E e) {
    if (const auto name = base::NameOf(e); !name.empty()) return detail::MemberNamed<T>(name);

    constexpr auto members = detail::MembersByValue<E>();
    auto rest = static_cast<uint64_t>(e);
    uint64_t converted = 0;
    for (auto member = members.rbegin(); member != members.rend(); ++member) {
        const auto flags = static_cast<uint64_t>(member->value);
        if (flags == 0 || (rest & flags) != flags) continue;
        rest &= ~flags;
        converted |= static_cast<uint64_t>(detail::MemberNamed<T>(member->name));
    }
    return rest == 0 && e != E{} ? static_cast<T>(converted) : detail::MemberNamed<T>(base::ToText(e));
}

/// Throws InvalidCastError when the two enumerations stand on different integer types.
template <class T, class E>
[[nodiscard]] T ConvertByValue(E e) {
    if (!std::is_same_v<std::underlying_type_t<T>, std::underlying_type_t<E>>) {
        throw base::InvalidCastError("The enumerations have different underlying types.");
    }
    return static_cast<T>(e);
}

}  // namespace lumbra::UtilityLibs::EnumExtensions
