#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/enum_names.h"
#include "framework/vocabulary.h"

namespace lumbra {
namespace RaRizuVadaziRuntime {

/// The file that the loader is about to read.
struct DllLoadProgress {
    /// The metadata of the built-in modules, and then the game's code.
    enum class Stage : int32_t { AOT, Hotfix };

    Stage CurrentStage = Stage::AOT;
    /// Within the stage, from 1.
    int CurrentIndex = 0;
    int TotalCount = 0;
    /// The module's name, not that of its file.
    std::string FileName;
};
ENUM_NAMES(DllLoadProgress::Stage, AOT, Hotfix)

/// Loads the game's code, from the data folder or else the built-in one; "launcher/modules/module_file.h" tells how it
/// is stored. Main thread only, and one run at a time.
class HybridDllLoader {
public:
    using ProgressCallback = Callback<void(const DllLoadProgress&)>;

    static constexpr std::array<std::string_view, 2> HotAssemblyFiles = {"LumbraRenderer.dll", "ZORVRuntime.dll"};

    /// Sets `Game::HotfixDllInit`, and does nothing once that is set. A missing file is logged and skipped. A hot
    /// module that is there but cannot be read, trusted, decrypted or loaded is logged and ends the run with the flag
    /// unset, so test it afterwards. Another run skips the modules that are loaded.
    ///
    /// A downloaded file must be signed for `patchVersion`, the patch version of the installed files. Without one
    /// (0), only built-in files load.
    static Task<> LoadAllCoroutine(ProgressCallback onProgress = nullptr, int patchVersion = 0);
};

}  // namespace RaRizuVadaziRuntime

using RaRizuVadaziRuntime::DllLoadProgress;
using RaRizuVadaziRuntime::HybridDllLoader;

}  // namespace lumbra
