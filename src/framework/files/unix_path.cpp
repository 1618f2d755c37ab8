#include "framework/files/unix_path.h"

#include <algorithm>

#include "base/files/paths.h"
#include "engine/platform/device.h"

namespace lumbra::UnixPath {

std::string ToUnixPath(std::string_view path) {
    std::string converted(path);
    std::replace(converted.begin(), converted.end(), '\\', '/');
    return converted;
}

void Append(std::string& path, std::string_view part) {
    if (part.starts_with('/')) path.clear();
    if (!part.empty() && !path.empty() && !path.ends_with('/')) path += '/';
    path += part;
}

std::string Combine(std::string_view path1, std::string_view path2, std::string_view path3, std::string_view path4) {
    std::string path;
    for (const std::string_view part : {path1, path2, path3, path4}) Append(path, part);
    return ToUnixPath(path);
}

std::string Combine(std::span<const std::string> paths) {
    std::string path;
    for (const std::string& part : paths) Append(path, part);
    return ToUnixPath(path);
}

std::optional<std::string> GetDirectoryName(std::string_view path) {
    if (path.empty() || path == "/") return std::nullopt;
    const size_t slash = path.rfind('/');
    return slash == path.npos ? "" : ToUnixPath(path.substr(0, std::max<size_t>(slash, 1)));
}

std::string GetFullPath(std::string_view path) { return ToUnixPath(base::FullPath(path)); }

std::string GetPlatform() {
    switch (engine::Device::Platform()) {
        case engine::PlatformKind::Android: return "Android";
        case engine::PlatformKind::IOS: return "iOS";
        case engine::PlatformKind::Windows: return "Windows";
        case engine::PlatformKind::MacOS: return "OSX";
        case engine::PlatformKind::Linux: break;
    }
    return "Linux";
}

}  // namespace lumbra::UnixPath
