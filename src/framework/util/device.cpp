#include "framework/util/device.h"

#include "base/text/format.h"
#include "engine/platform/device.h"
#include "engine/ui/display/screen.h"

namespace lumbra {
namespace {

std::string Lines(const auto&... values) { return (base::Concat(values, '\n') + ...); }

}  // namespace

void Device::CopyToClipboard(const std::string& text) { engine::ui::Clipboard::SetText(text); }

std::string Device::GetFromClipboard() { return engine::ui::Clipboard::Text(); }

std::string DeviceInfo::GetInfo() {
    namespace device = engine::Device;
    const device::Graphics graphics = device::GraphicsAdapter();
    // Elsewhere the player runs in a window.
    const bool isFullScreen = device::IsMobile();
    return Lines(device::Model(), device::Name(), device::TypeName(), device::UniqueId(), device::OperatingSystem(),
                 device::MemoryMegabytes(), device::ProcessorCount(), device::ProcessorType(), graphics.name,
                 graphics.vendor, graphics.memoryMegabytes, engine::ui::Screen::Density(), isFullScreen);
}

}  // namespace lumbra
