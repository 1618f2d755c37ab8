/*
 * Registers the account and UI types, then the callback component under the text name that
 * reflection knows it by.
 */
#include "channels/register_types.h"

#include "account/register_types.h"
#include "base/reflection/type_builder.h"
#include "channels/android/vexa_callback_listerner.h"
#include "ui/register_types.h"

namespace lumbra {

void RegisterChannelTypes() {
    RegisterAccountTypes();
    RegisterUiTypes();
    base::Register<VexaCallbackListerner>("VexaCallbackListerner");
}

}  // namespace lumbra
