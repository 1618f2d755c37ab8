#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

/// One place where a pattern matched. Offsets count bytes.
struct Match {
    struct Group {
        std::string text;
        /// `npos` for a group that took no part.
        size_t offset = std::string::npos;
    };

    /// Group 0 is the whole match.
    std::vector<Group> groups;

    const std::string& operator[](size_t group) const { return groups.at(group).text; }
    [[nodiscard]] size_t Start() const { return groups[0].offset; }
    [[nodiscard]] size_t End() const { return Start() + groups[0].text.size(); }
};

/// A regular expression over the characters of UTF-8 text: `\w`, `\d` and `\s` cover Unicode, and only LF ends a line.
/// Compile it once; any number of threads may then use it.
class Pattern {
public:
    struct Options {
        bool ignoreCase;
        bool dotMatchesLineEnds;
        bool multiline;
    };

    /// Throws ArgumentError for a malformed expression.
    explicit Pattern(std::string_view expression, Options options = {});

    /// Whether it matches anywhere in the text.
    [[nodiscard]] bool IsMatch(std::string_view text) const;
    [[nodiscard]] std::optional<Match> Find(std::string_view text) const;
    [[nodiscard]] std::vector<Match> FindAll(std::string_view text) const;

    /// Replaces every match. In the replacement, "$0" to "$9" are the groups and "$$" is a dollar sign.
    [[nodiscard]] std::string Replace(std::string_view text, std::string_view replacement) const;

private:
    struct Compiled;

    [[nodiscard]] std::vector<Match> Search(std::string_view text, size_t limit) const;

    std::shared_ptr<const Compiled> _compiled;
};

}  // namespace base
