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

/// What comes before each name of the list in the file's text.
constexpr std::string_view kItem = ",\n        ";

void AppendItems(std::string& out, std::span<const std::string> names) {
    for (const std::string& name : names) {
        out += kItem;
        AppendJsonText(out, name);
    }
}

size_t ItemsSize(std::span<const std::string> names) {
    size_t size = 0;
    for (const std::string& name : names) size += name.size() + kItem.size() + 2;
    return size;
}

base::Json RecordOf(const base::Json& completedFiles, int targetVersion, std::string_view platform,
                    int64_t savedTimestamp) {
    base::Json record;
    record["completedFiles"] = completedFiles;
    record["targetVersion"] = targetVersion;
    record["platform"] = platform;
    record["savedTimestamp"] = savedTimestamp;
    return record;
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

std::string ProgressData::ToJson(int indent) const {
    const base::Json names = completedFiles ? base::Json(*completedFiles) : base::Json::array();
    return base::WriteJson(RecordOf(names, targetVersion, platform, savedTimestamp), indent);
}

// The record holds every finished name and is written again after every tenth file, so only its frame comes from the
// JSON writer: the full blocks of names are copied as they were listed, and the names after them are written by hand.
std::string ProgressData::JsonOf(const NameList& completedFiles, int targetVersion, std::string_view platform) {
    const std::string frame = base::WriteJson(
        RecordOf(base::Json::array(), targetVersion, platform, base::DateTime::UtcNow().UnixSeconds()), kIndent);
    // The empty list is the text's first "[]", as the list comes first.
    const size_t list = frame.find("[]");
    size_t size = frame.size() + ItemsSize(completedFiles.OpenNames());
    for (const auto& block : completedFiles.FullBlocks()) size += block->listed.size();
    std::string out;
    out.reserve(size);
    out.append(frame, 0, list);
    const size_t first = out.size();
    for (const auto& block : completedFiles.FullBlocks()) out += block->listed;
    AppendItems(out, completedFiles.OpenNames());
    // The first item's comma becomes the list's bracket.
    if (out.size() == first) {
        out += '[';
    } else {
        out[first] = '[';
        out.append("\n").append(kIndent, ' ');
    }
    out.append(frame, list + 1);
    return out;
}

std::string ProgressData::ListedNames(std::span<const std::string> names) {
    std::string listed;
    listed.reserve(ItemsSize(names));
    AppendItems(listed, names);
    return listed;
}

}  // namespace lumbra::PatchDownloader
