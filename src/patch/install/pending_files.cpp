#include "patch/install/pending_files.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "base/text/format.h"
#include "base/text/parse.h"
#include "framework/files/unix_path.h"
#include "patch/records/manifest_text.h"

namespace lumbra::PatchDownloader {
namespace {

constexpr std::string_view kNameKey = "- name: ";
constexpr std::string_view kVersionKey = "  patchVer: ";
constexpr std::string_view kCountKey = "Count: ";
constexpr std::string_view kUnflushedLine = "Unflushed: true";

struct Record {
    std::vector<ResourceInfo> entries;
    bool isUnflushed = false;
};

/// The entries of a whole record, or absent for one that was cut short or that something else has written. A record
/// written before the count was added is taken as whole where each of its names has its version: one cut between two
/// entries cannot be told from a whole one.
std::optional<Record> ParseRecord(std::string_view text) {
    if (!text.ends_with('\n')) return std::nullopt;
    text.remove_suffix(1);
    Record record;
    std::vector<ResourceInfo>& entries = record.entries;
    bool isVersioned = true;
    std::optional<int> count;
    for (size_t begin = 0; begin <= text.size() && !count;) {
        const size_t end = std::min(text.find('\n', begin), text.size());
        const std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        if (line.starts_with(kNameKey) && isVersioned) {
            entries.push_back({.name = std::string(line.substr(kNameKey.size()))});
            isVersioned = false;
        } else if (line.starts_with(kVersionKey) && !isVersioned && !entries.empty()) {
            const auto version = base::TryParse<int>(line.substr(kVersionKey.size()));
            if (!version) return std::nullopt;
            entries.back().patchVer = *version;
            isVersioned = true;
        } else if (line == kUnflushedLine && isVersioned && !entries.empty()) {
            record.isUnflushed = true;
        } else if (line.starts_with(kCountKey) && isVersioned && begin > text.size()) {
            count = base::TryParse<int>(line.substr(kCountKey.size()));
            if (count != static_cast<int>(entries.size())) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!isVersioned || entries.empty() || (record.isUnflushed && !count)) return std::nullopt;
    return record;
}

std::filesystem::file_type TypeAt(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
        throw base::IoError(path + ": " + error.message());
    return status.type();
}

/// A link itself goes, never what it leads to.
void RemoveWhateverStands(const std::string& path) {
    if (TypeAt(path) == std::filesystem::file_type::directory) {
        base::DeleteFolder(path);
    } else {
        base::DeleteFile(path);
    }
}

}  // namespace

PendingFiles::PendingFiles(const std::string& folder) : _path(UnixPath::Combine(folder, kFileName)) {
    const auto type = TypeAt(_path);
    if (type == std::filesystem::file_type::not_found) return;
    std::optional<Record> record;
    if (type == std::filesystem::file_type::regular) {
        if (const std::optional<std::string> text = base::TryReadFile(_path)) record = ParseRecord(*text);
    }
    if (record) {
        Note(record->entries);
        _isUnflushed = record->isUnflushed;
        return;
    }
    _wasDamaged = true;
    const std::string local = UnixPath::Combine(folder, kLocalManifestName);
    if (base::FileExists(local)) Note(ParseManifestText(base::ReadTextFile(local)));
}

bool PendingFiles::ExistIn(const std::string& folder) {
    return TypeAt(UnixPath::Combine(folder, kFileName)) != std::filesystem::file_type::not_found;
}

std::optional<int> PendingFiles::Repair(const std::string& folder) {
    PendingFiles pending(folder);
    if (!pending._wasDamaged) return std::nullopt;
    pending.Write();
    return static_cast<int>(pending._versions.size());
}

void PendingFiles::Add(std::span<const ResourceInfo> resources) {
    if (Note(resources) || _wasDamaged) Write();
}

void PendingFiles::MarkUnflushed() {
    if (_versions.empty() || std::exchange(_isUnflushed, true)) return;
    Write();
}

void PendingFiles::Write() {
    if (_versions.empty()) return Clear();
    std::string text;
    for (const auto& [name, version] : _versions) {
        text.append(kNameKey).append(name).append("\n").append(kVersionKey);
        base::AppendText(text, version);
        text += '\n';
    }
    if (_isUnflushed) text.append(kUnflushedLine).append("\n");
    text.append(kCountKey);
    base::AppendText(text, _versions.size());
    text += '\n';
    if (TypeAt(_path) != std::filesystem::file_type::regular) RemoveWhateverStands(_path);
    base::ReplaceFile(_path, text);
    _wasDamaged = false;
}

void PendingFiles::Clear() {
    RemoveWhateverStands(_path);
    _versions.clear();
    _caseless.clear();
    _wasDamaged = false;
    _isUnflushed = false;
}

bool PendingFiles::Note(std::span<const ResourceInfo> resources) {
    bool hasChanged = false;
    for (const ResourceInfo& resource : resources) {
        if (!base::IsInsideFolder(resource.name)) continue;
        const auto [place, isNew] = _versions.try_emplace(resource.name, resource.patchVer);
        if (!isNew && place->second >= resource.patchVer) continue;
        place->second = resource.patchVer;
        _caseless.insert(resource.name);
        hasChanged = true;
    }
    return hasChanged;
}

}  // namespace lumbra::PatchDownloader
