#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sample {

/// What a packing wrote, kept beside it so that the next packing into the same folder can tell what it replaces and
/// whether anybody has changed it since.
struct Record {
    /// The name of the record in the packing's folder.
    static constexpr const char* kFileName = "packing.json";

    std::string site;
    std::vector<std::string> mirrors;
    int versions = 0;
    int offered = 0;
    /// The digest of each file written, by its path below the packing's folder: "builtin/..." and "site/...".
    std::map<std::string, std::string> digests;

    /// The record of the last packing into `out`; absent when there is none. Throws FormatError for a damaged one.
    [[nodiscard]] static std::optional<Record> Read(const std::string& out);
    void Write(const std::string& out) const;
    /// The digests of the files that are now in the folders builtin and site of `out`.
    [[nodiscard]] static std::map<std::string, std::string> DigestsOf(const std::string& out);

    /// The files of `now` whose bytes this record does not hold: changed or added since it was written.
    [[nodiscard]] std::vector<std::string> ChangedIn(const std::map<std::string, std::string>& now) const;
};

}  // namespace sample
