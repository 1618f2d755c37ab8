#include "patch/records/progress_data.h"

#include <algorithm>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/json.h"
#include "base/time/date_time.h"

namespace lumbra::PatchDownloader {
namespace {

/// Null when the member is missing or null. Throws FormatError when it is there but not of the type.
const base::Json* Member(const base::Json& record, const char* key, bool (base::Json::*isOfType)() const noexcept) {
    const base::Json* member = base::FindMember(record, key);
    if (!member || member->is_null()) return nullptr;
    if (!(member->*isOfType)()) throw base::FormatError(std::string(key) + " has a value of the wrong type.");
    return member;
}

std::vector<std::string> NamesIn(const base::Json& list) {
    std::vector<std::string> names;
    for (const base::Json& name : list) {
        if (!name.is_string()) throw base::FormatError("completedFiles holds something that is no name.");
        names.push_back(name.get<std::string>());
    }
    return names;
}

/// As the JSON writer quotes a text; most names need no escape.
void AppendJsonText(std::string& out, std::string_view text) {
    const bool isPlain =
        std::ranges::all_of(text, [](char c) { return c >= ' ' && c <= '~' && c != '"' && c != '\\'; });
    if (!isPlain) return static_cast<void>(out += base::WriteJson(base::Json(text), -1));
    out.append("\"").append(text).append("\"");
}

constexpr int kListedIndent = 4;
constexpr std::string_view kListedItem = "\n        ";

/// Each name after a comma and `item`, the start of a list item.
void AppendItems(std::string& out, std::span<const std::string> names, std::string_view item) {
    for (const std::string& name : names) {
        out.append(",").append(item);
        AppendJsonText(out, name);
    }
}

size_t ItemsSize(std::span<const std::string> names, std::string_view item) {
    size_t size = 0;
    for (const std::string& name : names) size += name.size() + item.size() + 3;
    return size;
}

/// `appendItems(out, item)` appends the names, each after a comma and `item`; `itemsSize` is about their length.
std::string RecordText(const auto& appendItems, size_t itemsSize, int targetVersion, std::string_view platform,
                       int64_t savedTimestamp, int indent) {
    const bool isCompact = indent < 0;
    const std::string member = isCompact ? "" : "\n" + std::string(indent, ' ');
    const std::string item = isCompact ? "" : "\n" + std::string(2 * static_cast<size_t>(indent), ' ');
    const std::string_view colon = isCompact ? ":" : ": ";
    const auto key = [&](std::string& out, std::string_view name) {
        out.append(member).append("\"").append(name).append("\"").append(colon);
    };

    std::string out = "{";
    key(out, "completedFiles");
    out.reserve(out.size() + itemsSize + 64 + platform.size());
    // The first item's comma becomes the list's bracket.
    const size_t list = out.size();
    appendItems(out, item);
    const bool isEmpty = out.size() == list;
    if (isEmpty) out += '[';
    out[list] = '[';
    if (!isEmpty) out += member;
    out += "],";
    key(out, "targetVersion");
    out.append(std::to_string(targetVersion)).append(",");
    key(out, "platform");
    AppendJsonText(out, platform);
    out += ',';
    key(out, "savedTimestamp");
    out.append(std::to_string(savedTimestamp)).append(isCompact ? "}" : "\n}");
    return out;
}

}  // namespace

ProgressData ProgressData::Of(const NameList& completedFiles, int targetVersion, std::string platform) {
    return {completedFiles.ToVector(), targetVersion, std::move(platform), base::DateTime::UtcNow().UnixSeconds()};
}

ProgressData ProgressData::Parse(std::string_view text) {
    using base::Json;
    const Json record = base::ParseJson(text);
    if (!record.is_object() && !record.is_null()) throw base::FormatError("The progress record is not an object.");

    ProgressData data;
    if (const Json* names = Member(record, "completedFiles", &Json::is_array)) data.completedFiles = NamesIn(*names);
    if (const Json* version = Member(record, "targetVersion", &Json::is_number_integer)) {
        data.targetVersion = version->get<int>();
        if (*version != data.targetVersion) throw base::FormatError("targetVersion is out of range.");
    }
    if (const Json* name = Member(record, "platform", &Json::is_string)) data.platform = name->get<std::string>();
    if (const Json* time = Member(record, "savedTimestamp", &Json::is_number_integer)) {
        data.savedTimestamp = time->get<int64_t>();
    }
    return data;
}

std::optional<ProgressData> ProgressData::Read(const std::string& path) {
    if (!base::FileExists(path)) return std::nullopt;
    return Parse(base::ReadFile(path));
}

bool ProgressData::Matches(int version, std::string_view platformName) const {
    return (targetVersion == 0 || targetVersion == version) && (platform.empty() || platform == platformName);
}

// Written by hand: the record holds every finished name and is written again after every tenth file. The text is that
// of the JSON writer with the same indent.
std::string ProgressData::ToJson(int indent) const {
    const std::vector<std::string> none;
    const std::vector<std::string>& names = completedFiles ? *completedFiles : none;
    const auto items = [&](std::string& out, std::string_view item) { AppendItems(out, names, item); };
    return RecordText(items, ItemsSize(names, kListedItem), targetVersion, platform, savedTimestamp, indent);
}

std::string ProgressData::JsonOf(const NameList& completedFiles, int targetVersion, std::string_view platform,
                                 int indent) {
    // At the file's indent the full blocks are copied as they were listed, and only the names after them are written.
    const bool isListed = indent == kListedIndent;
    size_t size = ItemsSize(completedFiles.OpenNames(), kListedItem);
    for (const auto& block : completedFiles.FullBlocks()) {
        size += isListed ? block->listed.size() : ItemsSize(block->names, kListedItem);
    }
    const auto items = [&](std::string& out, std::string_view item) {
        for (const auto& block : completedFiles.FullBlocks()) {
            if (isListed) {
                out += block->listed;
            } else {
                AppendItems(out, block->names, item);
            }
        }
        AppendItems(out, completedFiles.OpenNames(), item);
    };
    return RecordText(items, size, targetVersion, platform, base::DateTime::UtcNow().UnixSeconds(), indent);
}

std::string ProgressData::ListedNames(std::span<const std::string> names) {
    std::string listed;
    listed.reserve(ItemsSize(names, kListedItem));
    AppendItems(listed, names, kListedItem);
    return listed;
}

}  // namespace lumbra::PatchDownloader
