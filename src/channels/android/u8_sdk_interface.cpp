/*
 * Writes the data type and the extension text as one console line and ignores the other nine
 * arguments.
 */
#include "channels/android/u8_sdk_interface.h"

#include "base/text/format.h"
#include "engine/loop/console.h"

namespace lumbra {

void U8SdkInterface::submitExtraData(int dataType, Text, Text, int, Text, Text, Text, int, int, int,
                                     Text extension_info) {
    engine::Console::Log(base::Concat("submitExtraData:", dataType, " ", extension_info));
}

}  // namespace lumbra
