#include "patch/records/progress_data.h"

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
    base::Json record;
    record["completedFiles"] = completedFiles ? base::Json(*completedFiles) : base::Json::array();
    record["targetVersion"] = targetVersion;
    record["platform"] = platform;
    record["savedTimestamp"] = savedTimestamp;
    return base::WriteJson(record, indent);
}

}  // namespace lumbra::PatchDownloader
