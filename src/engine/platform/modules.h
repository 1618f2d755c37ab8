#pragma once

#include <string>
#include <string_view>

#include "base/exception.h"

/// Begins a module's entry point, which registers its types. It runs on the main thread, when the module is loaded:
///
///     ENGINE_MODULE() { base::Register<Title>("Game.Title"); }
#define ENGINE_MODULE()                                                                \
    extern "C" const int engineModuleInterface = ::engine::Modules::kInterfaceVersion; \
    extern "C" void EngineModuleMain()

namespace engine {

struct ModuleError : base::Exception {
    using Exception::Exception;
};

enum class MetadataResult { Ok = 0, BadImage = 1, WrongModule = 2, WrongVersion = 3 };

/// Code that arrives after the build: shared objects that call the libraries directly. Main thread only.
namespace Modules {

/// Grows when the libraries change in a way that modules built before would not survive.
inline constexpr int kInterfaceVersion = 1;

/// Loads a module from memory, for the rest of the process, and runs its entry point. The caller vouches for the
/// bytes. Loading the same image again does nothing. Throws ModuleError, or what the entry point throws.
void Load(const std::string& name, std::string_view image);

[[nodiscard]] bool IsLoaded(const std::string& name);

/// The supplementary metadata that says against which interface of a built-in module the game was built.
[[nodiscard]] std::string WriteMetadata(std::string_view name, int interfaceVersion = kInterfaceVersion);

/// Checks such an image against the built-in module `name`. It may be a super-set: what it defines besides is ignored.
[[nodiscard]] MetadataResult LoadMetadata(std::string_view name, std::string_view image);

}  // namespace Modules
}  // namespace engine
