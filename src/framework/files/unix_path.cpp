#include "framework/files/unix_path.h"

#include <algorithm>
#include <initializer_list>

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

namespace {

/// Made in one allocation: room for every part and a slash between each two.
template <class Parts>
std::string Combined(const Parts& parts) {
    size_t length = 0;
    for (const std::string_view part : parts) length += part.size() + 1;
    std::string path;
    path.reserve(length);
    for (const std::string_view part : parts) Append(path, part);
    std::ranges::replace(path, '\\', '/');
    return path;
}

}  // namespace

std::string Combine(std::string_view path1, std::string_view path2, std::string_view path3, std::string_view path4) {
    return Combined(std::initializer_list<std::string_view>{path1, path2, path3, path4});
}

std::string Combine(std::span<const std::string> paths) { return Combined(paths); }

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
