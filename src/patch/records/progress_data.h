#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "patch/records/name_set.h"

namespace lumbra::PatchDownloader {

inline constexpr const char* kProgressFileName = "download_progress.json";

/// The resume record: which files of a version are finished. Any thread.
struct ProgressData {
    /// Absent when the record has no such list, which is not the same as an empty one.
    std::optional<std::vector<std::string>> completedFiles;
    int targetVersion = 0;
    std::string platform;
    /// In seconds since 1970.
    int64_t savedTimestamp = 0;

    /// Stamped with the present time.
    [[nodiscard]] static ProgressData Of(const NameList& completedFiles, int targetVersion, std::string platform);
    /// Missing keys keep their defaults. Throws FormatError for malformed text or a value of the wrong type.
    [[nodiscard]] static ProgressData Parse(std::string_view text);
    /// Absent when there is no such file. Throws IoError or FormatError.
    [[nodiscard]] static std::optional<ProgressData> Read(const std::string& path);

    /// A version of 0 and an empty platform match anything.
    [[nodiscard]] bool Matches(int version, std::string_view platformName) const;
    /// The indent of the file's text.
    static constexpr int kIndent = 4;

    /// A negative indent gives one line.
    [[nodiscard]] std::string ToJson(int indent = kIndent) const;
    /// What `Of(...).ToJson()` gives, without copying the names.
    [[nodiscard]] static std::string JsonOf(const NameList& completedFiles, int targetVersion,
                                            std::string_view platform);
    /// The names as items of the record's list in the file's text, each after a comma: what `JsonOf` copies for a full
    /// block of a NameList.
    [[nodiscard]] static std::string ListedNames(std::span<const std::string> names);
};

}  // namespace lumbra::PatchDownloader
