#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <type_traits>

/// Names the members of an enumeration, in the order given: `ENUM_NAMES(LogLevel, Debug, Info, Error)`.
///
/// Write it in the enumeration's namespace; for a nested one, after its class: `ENUM_NAMES(Game::State, Idle)`.
/// Where a name is not its member's, write the function by hand and return an array of `base::EnumName`.
#define ENUM_NAMES(Enum, ...)                                                \
    [[maybe_unused]] constexpr auto EnumNamesOf(Enum) {                      \
        using enum Enum;                                                     \
        return ::base::detail::PairNames<Enum>(#__VA_ARGS__, {__VA_ARGS__}); \
    }

namespace base {

template <class E>
struct EnumName {
    std::string_view name;
    E value;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) { EnumNamesOf(value); };

/// The (name, value) list of an enumeration, in its declared order.
template <NamedEnum E>
inline constexpr auto kEnumNames = EnumNamesOf(E{});

/// The first name of the value; empty when it has none.
template <NamedEnum E>
constexpr std::string_view NameOf(E value) {
    for (const auto& entry : kEnumNames<E>) {
        if (entry.value == value) return entry.name;
    }
    return {};
}

/// The member with exactly this name.
template <NamedEnum E>
constexpr std::optional<E> ParseEnum(std::string_view name) {
    for (const auto& entry : kEnumNames<E>) {
        if (entry.name == name) return entry.value;
    }
    return std::nullopt;
}

namespace detail {

template <class E, size_t N>
constexpr std::array<EnumName<E>, N> PairNames(std::string_view names, const E (&values)[N]) {
    std::array<EnumName<E>, N> pairs{};
    size_t end = 0;
    for (size_t i = 0; i < N; ++i) {
        const size_t start = names.find_first_not_of(", ", end);
        end = names.find_first_of(", ", start);
        pairs[i] = {names.substr(start, end - start), values[i]};
    }
    return pairs;
}

}  // namespace detail
}  // namespace base
