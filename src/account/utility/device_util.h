#pragma once

#include <map>
#include <string>

namespace lumbra::LumbraSDK {

/// Facts about the device, as they were when it was first asked. Main thread only.
class DeviceUtil {
public:
    /// Filled when the instance is made.
    static inline std::map<std::string, std::string> extras;

    [[nodiscard]] static const DeviceUtil& getInstance();

    [[nodiscard]] std::string GetDeviceUid() const { return extras["deviceUId"]; }
    [[nodiscard]] std::string GetDeviceModel() const { return extras["deviceModel"]; }
    [[nodiscard]] std::string GetDeviceOperatingSystem() const { return extras["operatingSystem"]; }

private:
    DeviceUtil();
};

}  // namespace lumbra::LumbraSDK
