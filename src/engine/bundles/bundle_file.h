#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What a bundle holds, as plain data. Its stored form is described in docs/bundle-format.md. Any thread.
struct BundleFile {
    struct Entry {
        std::string name;
        /// The asset's type, as the reflection table names it.
        std::string type;
        std::string payload;

        bool operator==(const Entry&) const = default;
    };

    struct Scene {
        std::string path;
        std::string yaml;

        bool operator==(const Scene&) const = default;
    };

    /// What other bundles call this one. It is stored, so the file may lie anywhere under any name.
    std::string name;
    /// The bundles that are searched, in this order, for a reference that this one cannot satisfy.
    std::vector<std::string> dependencies;
    std::vector<Entry> entries;
    std::vector<Scene> scenes;

    /// Absent for anything but a whole bundle.
    [[nodiscard]] static std::optional<BundleFile> Parse(std::string_view bytes);
    /// Parses the file from `offset` on. Absent as well when it cannot be read.
    [[nodiscard]] static std::optional<BundleFile> Read(const std::string& path, std::uint64_t offset = 0);

    [[nodiscard]] std::string Serialize() const;

    bool operator==(const BundleFile&) const = default;
};

}  // namespace engine
