#include "patch_lab/register_types.h"

#include "base/reflection/type_builder.h"
#include "patch/register_types.h"
#include "patch_lab/managers/download_config.h"

namespace lumbra {
namespace {

using namespace PatchDownloader;

void RegisterManagers() { base::Register<NetworkLibrary>("PatchDownloader.NetworkLibrary"); }

}  // namespace

void RegisterPatchLabTypes() {
    RegisterPatchTypes();
    RegisterManagers();
}

}  // namespace lumbra
