#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/enum_names.h"

namespace base {
namespace detail {

void AppendInteger(std::string& out, uint64_t bits, bool isSigned, size_t size, std::string_view style);
void AppendReal(std::string& out, float value, std::string_view style);
void AppendReal(std::string& out, double value, std::string_view style);
void AppendCharacter(std::string& out, char32_t character);

}  // namespace detail

/// Appends the text of a value. No locale is involved.
///
/// - Numbers take the styles "D2", "X2", "F1", "N0", "P1", "E2", "G", "R" and pictures such as "0.##", "00" and
///   "#,##0". Halves round away from zero. Without a style a real number prints in its shortest form.
/// - Booleans are "True" and "False"; enumerations print their name (see ENUM_NAMES), or else their number.
/// - Absent optionals, null pointers and dead handles print nothing.
/// - Other types need a member `ToString(style)` or `ToString()`, or a `ToString(value)` in their namespace.
template <class T>
void AppendText(std::string& out, const T& value, std::string_view style = {}) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "True" : "False";
    } else if constexpr (std::is_null_pointer_v<T> || std::is_same_v<T, std::nullopt_t>) {
    } else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, std::string> ||
                         std::is_same_v<T, std::string_view> || std::is_array_v<T>) {
        out += value;
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        if (value) out += value;
    } else if constexpr (std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>) {
        detail::AppendCharacter(out, value);
    } else if constexpr (std::is_integral_v<T>) {
        detail::AppendInteger(out, static_cast<uint64_t>(value), std::is_signed_v<T>, sizeof(T), style);
    } else if constexpr (std::is_floating_point_v<T>) {
        detail::AppendReal(out, value, style);
    } else if constexpr (std::is_enum_v<T>) {
        std::string_view name;
        if constexpr (NamedEnum<T>) name = NameOf(value);
        if (name.empty()) return AppendText(out, +static_cast<std::underlying_type_t<T>>(value), style);
        out += name;
    } else if constexpr (requires { value.ToString(style); }) {
        out += value.ToString(style);
    } else if constexpr (requires { value.ToString(); }) {
        out += value.ToString();
    } else if constexpr (requires { static_cast<bool>(value), *value; }) {
        if (value) AppendText(out, *value, style);
    } else {
        out += ToString(value);
    }
}

template <class T>
[[nodiscard]] std::string ToText(const T& value, std::string_view style = {}) {
    std::string text;
    AppendText(text, value, style);
    return text;
}

/// A reference to one argument of a pattern. It must not outlive the value.
class FormatArgument {
public:
    template <class T>
    explicit FormatArgument(const T& value)
        : _value(&value), _append([](std::string& out, const void* erased, std::string_view style) {
              AppendText(out, *static_cast<const T*>(erased), style);
          }) {}

    void AppendTo(std::string& out, std::string_view style) const { _append(out, _value, style); }

private:
    const void* _value;
    void (*_append)(std::string&, const void*, std::string_view);
};

/// `Format` for a list of arguments that is known only at run time.
[[nodiscard]] std::string FormatList(std::string_view pattern, std::span<const FormatArgument> arguments);

/// Fills the items `{index[,width][:style]}` of a pattern; "{{" and "}}" are braces. A negative width aligns left,
/// and widths count UTF-16 units. Unused arguments are fine; a missing one or a malformed pattern throws FormatError,
/// so never pass a finished message as the pattern.
template <class... Args>
[[nodiscard]] std::string Format(std::string_view pattern, const Args&... args) {
    const std::initializer_list<FormatArgument> arguments{FormatArgument(args)...};
    return FormatList(pattern, {arguments.begin(), arguments.size()});
}

/// The texts of the values, one after another.
template <class... Args>
[[nodiscard]] std::string Concat(const Args&... args) {
    std::string text;
    (AppendText(text, args), ...);
    return text;
}

/// The texts of the items, with the separator between them.
template <class Range = std::initializer_list<std::string_view>>
[[nodiscard]] std::string Join(const Range& items, std::string_view separator) {
    std::string text;
    std::string_view before;
    for (const auto& item : items) {
        text += before;
        AppendText(text, item);
        before = separator;
    }
    return text;
}

}  // namespace base
