/*
 * Runs regular expressions with ICU straight over UTF-8 text. The constructor compiles the
 * expression once, and Search, on which all the public calls rest, makes a matcher of its own each
 * time, so threads share nothing that changes. Matches hold copies of their text, with byte
 * offsets that Replace uses to copy what lies between them.
 */
#include "base/text/pattern.h"

#include <unicode/regex.h>

#include "base/exception.h"
#include "base/text/format.h"
#include "base/text/strings.h"

namespace base {
namespace {

Match CurrentMatch(const icu::RegexMatcher& matcher, std::string_view text, UErrorCode& status) {
    Match match;
    for (int group = 0; group <= matcher.groupCount(); ++group) {
        const int64_t start = matcher.start64(group, status);
        // The entry is added before the check, so that a group that took no part keeps its number,
        // with empty text and offset npos.
        auto& entry = match.groups.emplace_back();
        if (start < 0) continue;
        entry.text = text.substr(start, matcher.end64(group, status) - start);
        entry.offset = start;
    }
    return match;
}

void AppendReplacement(std::string& out, std::string_view replacement, const Match& match) {
    for (size_t i = 0; i < replacement.size(); ++i) {
        const char next = replacement[i] == '$' && i + 1 < replacement.size() ? replacement[i + 1] : '\0';
        // A single digit is read, so "$10" is group 1 and then "0". A group that the expression
        // does not have stays as written, and "$$1" gives the text "$1".
        if (IsAsciiDigit(next) && next - '0' < std::ssize(match.groups)) {
            out += match[next - '0'];
            ++i;
        } else {
            out += replacement[i];
            if (next == '$') ++i;
        }
    }
}

}  // namespace

// Keeps the ICU types out of the header. Copies of a Pattern share one of these, and it is const
// to them.
struct Pattern::Compiled {
    std::unique_ptr<icu::RegexPattern> pattern;
};

Pattern::Pattern(std::string_view expression, Options options) {
    const uint32_t flags = UREGEX_UNIX_LINES | (options.ignoreCase ? UREGEX_CASE_INSENSITIVE : 0) |
                           (options.dotMatchesLineEnds ? UREGEX_DOTALL : 0) |
                           (options.multiline ? UREGEX_MULTILINE : 0);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> pattern(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(expression), flags, status));
    // The expression goes in as an argument, since its own braces, as in "a{2}", would be taken
    // for format items.
    if (U_FAILURE(status)) throw ArgumentError(Format("Invalid pattern '{0}': {1}", expression, u_errorName(status)));
    _compiled = std::make_shared<Compiled>(std::move(pattern));
}

std::vector<Match> Pattern::Search(std::string_view text, size_t limit) const {
    UErrorCode status = U_ZERO_ERROR;
    // The input refers to `text` without copying it, and is declared before the matcher so that it
    // outlives it.
    const icu::LocalUTextPointer input(utext_openUTF8(nullptr, text.data(), std::ssize(text), &status));
    const std::unique_ptr<icu::RegexMatcher> matcher(_compiled->pattern->matcher(status));
    std::vector<Match> matches;
    // ICU calls do nothing once the status holds a failure, and the matcher may then be null, so
    // it is used only after this check.
    if (U_SUCCESS(status)) {
        matcher->reset(input.getAlias());
        while (matches.size() < limit && matcher->find(status)) matches.push_back(CurrentMatch(*matcher, text, status));
    }
    // A failure during the search also ends the loop, and throwing here keeps a partial list from
    // passing as the full one.
    if (U_FAILURE(status)) throw InvalidOperationError(Concat("The pattern could not be run: ", u_errorName(status)));
    return matches;
}

bool Pattern::IsMatch(std::string_view text) const { return Find(text).has_value(); }

std::optional<Match> Pattern::Find(std::string_view text) const {
    auto matches = Search(text, 1);
    return matches.empty() ? std::nullopt : std::optional(std::move(matches[0]));
}

std::vector<Match> Pattern::FindAll(std::string_view text) const { return Search(text, SIZE_MAX); }

std::string Pattern::Replace(std::string_view text, std::string_view replacement) const {
    std::string out;
    // The end of the last match in `text`. Offsets refer to the original text, so replacements are
    // not searched themselves.
    size_t copied = 0;
    for (const Match& match : FindAll(text)) {
        out += text.substr(copied, match.Start() - copied);
        AppendReplacement(out, replacement, match);
        copied = match.End();
    }
    return out.append(text.substr(copied));
}

}  // namespace base
