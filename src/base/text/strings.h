#pragma once

#include <string>
#include <string_view>
#include <vector>

// Everyday work on UTF-8 text. A returned view points into the argument. `Join` is in "base/text/format.h".

namespace base {

constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

/// These remove Unicode white space.
[[nodiscard]] std::string_view Trim(std::string_view text [[clang::lifetimebound]]);
[[nodiscard]] std::string_view TrimStart(std::string_view text [[clang::lifetimebound]]);
[[nodiscard]] std::string_view TrimEnd(std::string_view text [[clang::lifetimebound]]);

/// These remove any of the given ASCII characters.
[[nodiscard]] std::string_view Trim(std::string_view text [[clang::lifetimebound]], std::string_view characters);
[[nodiscard]] std::string_view TrimStart(std::string_view text [[clang::lifetimebound]], std::string_view characters);
[[nodiscard]] std::string_view TrimEnd(std::string_view text [[clang::lifetimebound]], std::string_view characters);

/// Empty, or nothing but white space.
[[nodiscard]] bool IsBlank(std::string_view text);
[[nodiscard]] bool Contains(std::string_view text, std::string_view part);

/// One character for one, whatever the locale. Malformed bytes stay as they are.
[[nodiscard]] std::string ToUpper(std::string_view text);
[[nodiscard]] std::string ToLower(std::string_view text);

/// These compare the upper-case forms, so `ToUpper` makes the key of a caseless map.
[[nodiscard]] bool EqualsIgnoreCase(std::string_view left, std::string_view right);
[[nodiscard]] int CompareIgnoreCase(std::string_view left, std::string_view right);
[[nodiscard]] bool StartsWithIgnoreCase(std::string_view text, std::string_view start);
[[nodiscard]] bool EndsWithIgnoreCase(std::string_view text, std::string_view end);
[[nodiscard]] bool ContainsIgnoreCase(std::string_view text, std::string_view part);

/// The hash and the equality of a map whose keys ignore case.
struct CaselessHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const;
};
struct CaselessEqual {
    using is_transparent = void;
    bool operator()(std::string_view left, std::string_view right) const { return EqualsIgnoreCase(left, right); }
};

enum class EmptyParts : bool { Keep, Skip };

/// The parts between separators. With `Keep` there is always one more part than there are separators.
[[nodiscard]] std::vector<std::string> Split(std::string_view text, std::string_view separator,
                                             EmptyParts empty = EmptyParts::Keep);
/// As `Split`, at each of the given ASCII characters.
[[nodiscard]] std::vector<std::string> SplitAny(std::string_view text, std::string_view separators,
                                                EmptyParts empty = EmptyParts::Keep);
/// Lines end with LF, CR LF or a lone CR. The last line end starts no further line.
[[nodiscard]] std::vector<std::string_view> SplitLines(std::string_view text [[clang::lifetimebound]]);

/// Replaces every occurrence. An empty `from` occurs nowhere.
[[nodiscard]] std::string Replace(std::string_view text, std::string_view from, std::string_view to);

/// The width counts UTF-16 units.
[[nodiscard]] std::string PadLeft(std::string_view text, size_t width, char fill = ' ');
[[nodiscard]] std::string PadRight(std::string_view text, size_t width, char fill = ' ');

}  // namespace base
