#pragma once

#include <map>
#include <string>
#include <string_view>

namespace support {

/// A new, empty folder that is removed with this object.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    [[nodiscard]] const std::string& Path() const { return _path; }
    [[nodiscard]] std::string operator/(std::string_view name) const;

    /// Makes a file and its folders, unseen by `FileFaults`. Gives its path.
    std::string Write(std::string_view name, std::string_view bytes) const;
    [[nodiscard]] std::string Read(std::string_view name) const;

    /// The bytes of every file below the folder, by relative name.
    [[nodiscard]] std::map<std::string, std::string> Contents() const;

private:
    std::string _path;
};

}  // namespace support
