#include "engine/platform/modules.h"

#include <cerrno>
#include <cstring>
#include <map>

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include "base/crypto/digest.h"
#include "base/text/parse.h"
#include "base/text/strings.h"

namespace engine {
namespace {

constexpr std::string_view kMetadataTitle = "module metadata";

/// The digests of the loaded images, by name.
std::map<std::string, std::string> loaded;

[[noreturn]] void Fail(const std::string& name, const std::string& reason) {
    throw ModuleError("Cannot load the module " + name + ": " + reason);
}

bool Holds(std::string_view image, uint64_t offset, uint64_t size) {
    return offset <= image.size() && size <= image.size() - offset;
}

/// The system's loader maps segments without looking, and dies on one that reaches past the end.
bool IsWholeSharedObject(std::string_view image) {
    ElfW(Ehdr) header;
    if (!image.starts_with(ELFMAG) || image.size() < sizeof header) return false;
    std::memcpy(&header, image.data(), sizeof header);

    ElfW(Phdr) segment;
    if (!Holds(image, header.e_phoff, header.e_phnum * sizeof segment)) return false;
    for (size_t i = 0; i < header.e_phnum; ++i) {
        std::memcpy(&segment, image.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        if (!Holds(image, segment.p_offset, segment.p_filesz)) return false;
    }
    return true;
}

/// The file is never closed: the loader knows a module by its path, and would take the next file of the same number
/// for this one.
std::string MakeFileInMemory(const std::string& name, std::string_view bytes) {
    const int file = memfd_create(name.c_str(), MFD_CLOEXEC);
    if (file < 0) Fail(name, std::strerror(errno));
    while (!bytes.empty()) {
        const auto count = TEMP_FAILURE_RETRY(write(file, bytes.data(), bytes.size()));
        if (count < 0) Fail(name, std::strerror(errno));
        bytes.remove_prefix(count);
    }
    return "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(file);
}

}  // namespace

void Modules::Load(const std::string& name, std::string_view image) {
    auto digest = base::Sha256Hex(image);
    if (const auto earlier = loaded.find(name); earlier != loaded.end()) {
        if (earlier->second != digest) Fail(name, "another version of it is loaded");
        return;
    }
    if (!IsWholeSharedObject(image)) Fail(name, "the image is not a whole shared object");

    void* module = dlopen(MakeFileInMemory(name, image).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) Fail(name, dlerror());
    const auto* version = static_cast<const int*>(dlsym(module, "engineModuleInterface"));
    const auto enter = reinterpret_cast<void (*)()>(dlsym(module, "EngineModuleMain"));
    if (!version || !enter) Fail(name, "it has no entry point");
    if (*version != kInterfaceVersion) Fail(name, "it was built against interface " + std::to_string(*version));

    enter();
    loaded.emplace(name, std::move(digest));
}

bool Modules::IsLoaded(const std::string& name) { return loaded.contains(name); }

std::string Modules::WriteMetadata(std::string_view name, int interfaceVersion) {
    return std::string(kMetadataTitle) + '\n' + std::string(name) + '\n' + std::to_string(interfaceVersion) + '\n';
}

MetadataResult Modules::LoadMetadata(std::string_view name, std::string_view image) {
    const auto lines = base::SplitLines(image);
    if (lines.size() < 3 || lines[0] != kMetadataTitle) return MetadataResult::BadImage;
    const auto version = base::TryParse<int>(lines[2]);
    if (!version) return MetadataResult::BadImage;
    if (lines[1] != name) return MetadataResult::WrongModule;
    return version == kInterfaceVersion ? MetadataResult::Ok : MetadataResult::WrongVersion;
}

}  // namespace engine
