/*
 * Gives a test its own folder under the system's temporary directory and removes it with
 * everything in it at the end. Names passed in are joined to that folder.
 */
#include "support/base/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/exception.h"
#include "base/files/files.h"
#include "base/files/paths.h"

namespace support {

TempFolder::TempFolder() : _path(std::filesystem::temp_directory_path() / "lumbra-test-XXXXXX") {
    // `mkdtemp` replaces the six X characters in place, so `_path` holds the real name afterwards.
    if (!mkdtemp(_path.data())) throw base::IoError("Could not make " + _path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(_path, ignored);
}

std::string TempFolder::operator/(std::string_view name) const { return base::JoinPath(_path, name); }

std::string TempFolder::Write(std::string_view name, std::string_view bytes) const {
    std::string path = *this / name;
    std::filesystem::create_directories(base::FolderOf(path));
    // The flush brings a write error to light while the stream can still be tested; on destruction
    // it would go unnoticed.
    if (!(std::ofstream(path, std::ios::binary) << bytes << std::flush)) throw base::IoError("Could not write " + path);
    return path;
}

std::string TempFolder::Read(std::string_view name) const { return base::ReadFile(*this / name); }

std::map<std::string, std::string> TempFolder::Contents() const {
    std::map<std::string, std::string> contents;
    for (const auto& path : base::ListFiles(_path, base::Depth::Recursive)) {
        // The extra 1 drops the slash, so the keys are relative, such as "a/b.txt".
        contents[path.substr(_path.size() + 1)] = base::ReadFile(path);
    }
    return contents;
}

}  // namespace support
