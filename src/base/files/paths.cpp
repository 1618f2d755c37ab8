/*
 * Splits, joins and judges paths as text, with both slashes as separators. Stem and extension are
 * cut from the last name, so a dot in a folder's name does not count. FullPath leaves its work to
 * the standard library and starts relative paths from the current folder.
 */
#include "base/files/paths.h"

#include <algorithm>
#include <filesystem>

#include "base/text/strings.h"

namespace base {
namespace {

constexpr std::string_view kSeparators = "/\\";

bool IsSeparator(char c) { return kSeparators.find(c) != kSeparators.npos; }

}  // namespace

std::string JoinPath(std::string_view folder, std::string_view name) {
    if (folder.empty() || name.starts_with('/')) return std::string(name);
    return std::string(folder).append(name.empty() || IsSeparator(folder.back()) ? "" : "/").append(name);
}

std::string FolderOf(std::string_view path) {
    const size_t last = path.find_last_of(kSeparators);
    // Keeps at least one character, so "/a" gives "/" and not an empty folder.
    return last == path.npos ? "" : std::string(path.substr(0, std::max<size_t>(last, 1)));
}

// Without a separator, npos + 1 wraps to 0 and the whole path is the name.
std::string FileNameOf(std::string_view path) { return std::string(path.substr(path.find_last_of(kSeparators) + 1)); }

std::string StemOf(std::string_view path) {
    const std::string name = FileNameOf(path);
    return name.substr(0, name.rfind('.'));
}

std::string ExtensionOf(std::string_view path) {
    const std::string name = FileNameOf(path);
    const size_t dot = name.rfind('.');
    // A final dot is no extension: "a." gives "", though its stem is "a".
    return dot == name.npos || dot + 1 == name.size() ? "" : name.substr(dot);
}

std::string FullPath(std::string_view path) {
    return std::filesystem::absolute(path.empty() ? "." : path).lexically_normal();
}

bool IsInsideFolder(std::string_view name) {
    if (name.empty() || IsSeparator(name[0]) || name.find('\0') != name.npos) return false;
    if (name.size() > 1 && name[1] == ':' && IsAsciiLetter(name[0])) return false;
    // Step by step without copies: every downloaded file's name is checked so.
    std::string_view last;
    for (std::string_view rest = name;;) {
        const size_t end = rest.find_first_of(kSeparators);
        const std::string_view step = rest.substr(0, end);
        if (step == "..") return false;
        if (!step.empty()) last = step;
        // The last non-empty step decides: "./a" passes, while "." and "a/./" are refused.
        if (end == rest.npos) return last != ".";
        rest.remove_prefix(end + 1);
    }
}

}  // namespace base
