#include "patch_lab/register_types.h"

#include "patch/register_types.h"
#include "patch_lab/batch_types.h"
#include "patch_lab/manager_types.h"

namespace lumbra {

void RegisterPatchLabTypes() {
    RegisterPatchTypes();
    RegisterManagerTypes();
    RegisterBatchTypes();
}

}  // namespace lumbra
