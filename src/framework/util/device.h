#pragma once

#include <string>

#include "engine/math/vector.h"

namespace lumbra {

/// The system's clipboard. Main thread only.
namespace Device {

void CopyToClipboard(const std::string& text);
[[nodiscard]] std::string GetFromClipboard();

}  // namespace Device

/// The usable part of the screen, in pixels, and a description of the device. Main thread only.
class DeviceInfo {
public:
    /// The lower left and upper right corners and the size. All are zero until the splash sets them.
    static inline engine::Vector2 minPosition{};
    static inline engine::Vector2 maxPosition{};
    static inline engine::Vector2 screenSize{};

    [[nodiscard]] static float screenWidth() { return screenSize.x; }
    [[nodiscard]] static float screenHeight() { return screenSize.y; }

    /// Thirteen lines for the header of a report.
    [[nodiscard]] static std::string GetInfo();
};

}  // namespace lumbra
