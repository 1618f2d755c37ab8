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
    std::vector<std::string_view> lines;
    for (size_t begin = 0; begin < text.size();) {
        const size_t end = text.find('\n', begin);
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    Record record;
    size_t at = 0;
    std::optional<int> count;
    if (!lines.empty() && lines[0].starts_with(kCountKey)) {
        count = base::TryParse<int>(lines[at++].substr(kCountKey.size()));
        if (!count) return std::nullopt;
        record.isUnflushed = at < lines.size() && lines[at] == kUnflushedLine;
        at += record.isUnflushed;
    }
    for (; at + 1 < lines.size(); at += 2) {
        const std::string_view name = lines[at], version = lines[at + 1];
        if (!name.starts_with(kNameKey) || !version.starts_with(kVersionKey)) return std::nullopt;
        const auto patchVer = base::TryParse<int>(version.substr(kVersionKey.size()));
        if (!patchVer) return std::nullopt;
        record.entries.push_back({.name = std::string(name.substr(kNameKey.size())), .patchVer = *patchVer});
    }
    if (at != lines.size() || record.entries.empty()) return std::nullopt;
    if (count && *count != static_cast<int>(record.entries.size())) return std::nullopt;
    return record;
}

/// What stands at the path itself, a link or a FIFO included, without clearing it away as the file helpers would.
std::filesystem::file_type TypeAt(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
        throw base::IoError(path + ": " + error.message());
    return status.type();
}

}  // namespace

PendingFiles::PendingFiles(const std::string& folder) : _path(UnixPath::Combine(folder, kFileName)) {
    if (TypeAt(_path) == std::filesystem::file_type::not_found) return;
    // In the data folder the read clears away what is no regular file, and says so in the log.
    std::optional<Record> record;
    if (const std::optional<std::string> text = base::TryReadFile(_path)) record = ParseRecord(*text);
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
    std::string text(kCountKey);
    base::AppendText(text, _versions.size());
    text += '\n';
    if (_isUnflushed) text.append(kUnflushedLine).append("\n");
    for (const auto& [name, version] : _versions) {
        text.append(kNameKey).append(name).append("\n").append(kVersionKey);
        base::AppendText(text, version);
        text += '\n';
    }
    base::ReplaceFile(_path, text);
    _wasDamaged = false;
}

void PendingFiles::Clear() {
    base::DeleteFile(_path);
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
