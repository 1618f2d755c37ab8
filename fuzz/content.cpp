#include "base/files/files.h"
#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_file.h"
#include "engine/engine.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/scene/scenes.h"
#include "engine/ui/display/screen.h"
#include "installers/archive/zip_archive.h"
#include "support/base/temp_folder.h"
#include "targets.h"

namespace fuzz {
namespace {

void Step() {
    engine::Time::AdvanceManualClock(engine::Loop::kTick);
    engine::Loop::RunFrame();
}

/// Loads all that the bundle holds, and runs and draws its first scene. Each input has an engine of its own, so that a
/// finding does not depend on the inputs before it.
void Play(const std::string& bytes) {
    static const support::TempFolder folder;
    const engine::Engine engine({.builtinFolder = folder.Path(),
                                 .dataFolder = folder.Path(),
                                 .manualClock = true,
                                 .display = {.width = 32, .height = 18}});
    const auto bundle = engine::Bundle::Open(folder.Write("bundle", bytes));
    Require(bundle != nullptr, "a bundle that parses opens");
    std::ignore = bundle->LoadAll<engine::Object>();
    if (bundle->ScenePaths().empty()) return;

    const auto scene = engine::Scenes::LoadAsync(bundle->ScenePaths().front());
    while (!scene.IsDone()) Step();
    Step();
    std::ignore = engine::ui::Screen::Capture();
}

}  // namespace

void Archive(const std::string& bytes) {
    const support::TempFolder folder;
    Allowing<base::IoError>([&] {
        lumbra::ZipReader reader(folder.Write("a/b/archive", bytes), folder / "a/b/out", 4096);
        while (reader.ExtractNextFile()) {
        }
    });
    for (const std::string& path : base::ListFiles(folder.Path(), base::Depth::Recursive)) {
        Require(path == folder / "a/b/archive" || path.starts_with(folder / "a/b/out/"), "entries stay in the folder");
    }
}

void Bundle(const std::string& bytes) {
    const auto file = engine::BundleFile::Parse(bytes);
    if (!file) return;
    Require(bytes.starts_with(file->Serialize()), "a bundle is read as it is written");
    Play(bytes);
}

void Scene(const std::string& bytes) { Play(engine::BundleFile{.scenes = {{"Fuzzed", bytes}}}.Serialize()); }

}  // namespace fuzz
