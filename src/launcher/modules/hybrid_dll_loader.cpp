#include "launcher/modules/hybrid_dll_loader.h"

#include <span>
#include <utility>

#include "base/crypto/crypto_error.h"
#include "base/files/files.h"
#include "base/files/paths.h"
#include "engine/async/pool.h"
#include "engine/async/waits.h"
#include "engine/loop/console.h"
#include "engine/platform/modules.h"
#include "framework/log/zorv_debug.h"
#include "launcher/app_file.h"
#include "launcher/game.h"
#include "launcher/modules/aot_generic_references.h"
#include "launcher/modules/module_file.h"

namespace lumbra::RaRizuVadaziRuntime {
namespace {

using engine::Console;

/// What tells the two stages apart.
struct LoadStage {
    DllLoadProgress::Stage stage;
    std::span<const std::string_view> modules;
    const char* folder;
    /// What the console calls its files.
    const char* kind;
    void (*load)(const std::string& module, std::string_view image);
};

void LoadMetadata(const std::string& module, std::string_view image) {
    const auto code = static_cast<int>(engine::Modules::LoadMetadata(module, image));
    if (code != 0)
        Console::Error(Format("[HybridDllLoader] The AOT metadata of {0} was refused with code {1}", module, code));
}

constexpr LoadStage kMetadata{DllLoadProgress::Stage::AOT, AOTGenericReferences::PatchedAOTAssemblyList,
                              ModuleFile::kMetadataFolder, "AOT metadata", &LoadMetadata};
constexpr LoadStage kHotModules{DllLoadProgress::Stage::Hotfix, HybridDllLoader::HotAssemblyFiles,
                                ModuleFile::kHotModuleFolder, "hot assembly", &engine::Modules::Load};

/// Built-in files came with the app. Any other must be signed, unless the build has no key and says that it need not.
bool NeedsSignature(const AppFile& file) { return file.isInstalled && !ModuleFile::TrustsUnsigned(); }

void CheckSignature(const std::string& module, int patchVersion, const std::string& path, std::string_view stored) {
    if (!ModuleFile::HasPublicKey()) throw base::CryptoError("The build has no public key to check its signature.");
    if (patchVersion < 1) throw base::CryptoError("The installed files have no patch version to check its signature.");
    const auto signature = base::TryReadFile(path + ModuleFile::kSignatureSuffix);
    if (!signature) throw base::CryptoError("Its signature is missing.");
    if (!ModuleFile::Verify(module, patchVersion, stored, *signature)) {
        throw base::CryptoError(Format("Its signature is not valid for patch version {0}.", patchVersion));
    }
}

/// The bytes that are verified are the very ones that are decrypted: the file is not read again.
Task<std::string> OpenImage(std::string module, int patchVersion, AppFile file, std::string stored) {
    return engine::RunOnPool(
        [module, patchVersion, path = file.path, verify = NeedsSignature(file), stored = std::move(stored)] {
            if (verify) CheckSignature(module, patchVersion, path, stored);
            return ModuleFile::Decrypt(stored);
        });
}

/// False for a file that is there but bad. A missing one is only logged.
Task<bool> LoadFile(LoadStage stage, std::string module, int patchVersion) {
    const auto file = AppFile::Locate(base::JoinPath(stage.folder, ModuleFile::StoredName(module)));
    const auto report = [&](std::string_view reason) {
        Console::Error(Format("[HybridDllLoader] Failed to load {0} {1}: {2}", stage.kind, file.path, reason));
    };
    auto request = co_await file.Read();
    if (!request.Succeeded()) {
        report(request.Error());
        co_return !file.isInstalled;
    }
    if (file.isInstalled && ModuleFile::TrustsUnsigned()) {
        ZORVDebug::LogWarning(
            Format("[HybridDllLoader] {0} is loaded unchecked: the build has no public key", file.path));
    }
    try {
        stage.load(module, co_await OpenImage(module, patchVersion, file, request.TakeBody()));
    } catch (const std::exception& error) {
        report(error.what());
        co_return false;
    }
    co_await engine::NextFrame();
    co_return true;
}

/// Reports the stage's file at `index`, and gives its module's name.
std::string Announce(const LoadStage& stage, size_t index, const HybridDllLoader::ProgressCallback& onProgress) {
    std::string module(stage.modules[index]);
    onProgress({stage.stage, static_cast<int>(index + 1), static_cast<int>(stage.modules.size()), module});
    return module;
}

Task<> LoadMetadataForAOTAssemblies(HybridDllLoader::ProgressCallback onProgress, int patchVersion) {
    for (size_t i = 0; i < kMetadata.modules.size(); ++i)
        co_await LoadFile(kMetadata, Announce(kMetadata, i, onProgress), patchVersion);
}

/// Stops at a bad module, because the next may be built on it.
Task<bool> LoadHotAssemblies(HybridDllLoader::ProgressCallback onProgress, int patchVersion) {
    for (size_t i = 0; i < kHotModules.modules.size(); ++i) {
        const std::string module = Announce(kHotModules, i, onProgress);
        if (!engine::Modules::IsLoaded(module) && !co_await LoadFile(kHotModules, module, patchVersion))
            co_return false;
    }
    co_return true;
}

}  // namespace

Task<> HybridDllLoader::LoadAllCoroutine(ProgressCallback onProgress, int patchVersion) {
    if (Game::HotfixDllInit()) co_return;
    co_await LoadMetadataForAOTAssemblies(onProgress, patchVersion);
    if (co_await LoadHotAssemblies(onProgress, patchVersion)) Game::SetHotfixDllInit(true);
}

}  // namespace lumbra::RaRizuVadaziRuntime
