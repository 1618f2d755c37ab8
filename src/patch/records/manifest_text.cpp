#include "patch/records/manifest_text.h"

#include <algorithm>
#include <optional>

#include "base/text/format.h"
#include "base/text/parse.h"
#include "base/text/strings.h"
#include "base/text/unicode.h"

namespace lumbra::PatchDownloader {
namespace {

constexpr std::string_view kNameKey = "- name:";
constexpr std::string_view kHeaderKey = "PatchVer:";
constexpr size_t kHeaderLines = 10;

/// What is left of a line that begins with the key once every occurrence of the key is gone.
std::optional<std::string> ValueOf(std::string_view line, std::string_view key) {
    if (!line.starts_with(key)) return std::nullopt;
    const std::string rest = base::Replace(line, key, "");
    return std::string(base::Trim(rest));
}

template <class Field>
void ReadField(std::string_view line, std::string_view key, Field& field) {
    auto value = ValueOf(line, key);
    if (!value) return;
    if constexpr (std::is_same_v<Field, std::string>) {
        field = std::move(*value);
    } else {
        field = base::TryParse<Field>(*value).value_or(field);
    }
}

void ReadFields(std::string_view line, ManifestKeys keys, ResourceInfo& entry) {
    ReadField(line, "length:", entry.length);
    ReadField(line, "hash:", entry.hash);
    ReadField(line, "patchVer:", entry.patchVer);
    ReadField(line, "crc:", entry.crc);
    if (keys == ManifestKeys::Standard) return;
    ReadField(line, "verRes:", entry.patchVer);
    ReadField(line, "platform:", entry.platform);
}

}  // namespace

std::vector<ResourceInfo> ParseManifestText(std::string_view text, ManifestKeys keys) {
    const auto lines = base::SplitLines(base::WithoutByteOrderMark(text));
    std::vector<ResourceInfo> entries;
    entries.reserve(std::ranges::count_if(lines, [](std::string_view line) { return base::Contains(line, kNameKey); }));
    for (std::string_view line : lines) {
        line = base::Trim(line);
        if (auto name = ValueOf(line, kNameKey)) {
            entries.push_back({.name = std::move(*name)});
        } else if (!entries.empty()) {
            ReadFields(line, keys, entries.back());
        }
    }
    return entries;
}

int ParseManifestHeader(std::string_view text) {
    const auto lines = base::SplitLines(base::WithoutByteOrderMark(text));
    for (size_t i = 0; i < std::min(lines.size(), kHeaderLines); ++i) {
        const auto value = ValueOf(base::Trim(lines[i]), kHeaderKey);
        if (const auto version = value ? base::TryParse<int>(*value) : std::nullopt) return *version;
    }
    return -1;
}

bool LooksLikeManifest(std::string_view body) {
    const std::string text = base::DecodeText(body);
    return std::ranges::any_of(base::SplitLines(text), [](std::string_view line) {
        line = base::TrimStart(line);
        return line.starts_with(kNameKey) || line.starts_with(kHeaderKey) || line.starts_with("Assets:");
    });
}

std::string ManifestText(std::span<const ResourceInfo> entries) {
    std::string text =
        base::Concat(base::kByteOrderMark, "Version: 3.0.1000\nPatchVer: ", HighestPatchVersion(entries), "\n\n");
    // Appended in place, without a text of its own for each entry.
    const auto append = [&text](const auto&... parts) { (base::AppendText(text, parts), ...); };
    for (const ResourceInfo& entry : entries) {
        append("- name: ", entry.name, "\n  length: ", entry.length, "\n  hash: ", entry.hash,
               "\n  patchVer: ", entry.patchVer, "\n  crc: ", entry.crc, "\n  platform: ", entry.platform, "\n");
    }
    return text;
}

int HighestPatchVersion(std::span<const ResourceInfo> entries) {
    return entries.empty() ? 0 : std::ranges::max_element(entries, {}, &ResourceInfo::patchVer)->patchVer;
}

}  // namespace lumbra::PatchDownloader
