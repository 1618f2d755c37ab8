/*
 * Records the device facts once: the first getInstance call runs the constructor, which fills the
 * shared map, so callers must go through it before reading extras.
 */
#include "account/utility/device_util.h"

#include "base/text/format.h"
#include "engine/platform/device.h"
#include "engine/ui/display/screen.h"

namespace lumbra::LumbraSDK {

const DeviceUtil& DeviceUtil::getInstance() {
    static const DeviceUtil instance;
    return instance;
}

DeviceUtil::DeviceUtil() {
    extras = {{"deviceUId", engine::Device::UniqueId()},
              {"deviceModel", engine::Device::Model()},
              {"ScreenSolution", base::Format("{0}x{1}", engine::ui::Screen::Width(), engine::ui::Screen::Height())},
              {"operatingSystem", engine::Device::OperatingSystem()}};
}

}  // namespace lumbra::LumbraSDK
