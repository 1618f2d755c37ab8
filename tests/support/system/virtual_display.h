#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/handle.h"
#include "engine/assets/texture.h"
#include "support/base/temp_folder.h"
#include "support/system/program.h"

namespace support {

/// An X server of its own, on a display number that it found free, with nothing on it but the windows that programs
/// open there. It stops when this goes.
class VirtualDisplay {
public:
    /// The path of a program on the PATH; empty when it is not there.
    [[nodiscard]] static std::string FindProgram(const std::string& name);
    /// Why no display can be had here; absent when one can.
    [[nodiscard]] static std::optional<std::string> Missing();

    /// Returns once the server takes connections. Throws std::runtime_error when it does not start.
    VirtualDisplay(int width, int height);
    VirtualDisplay(const VirtualDisplay&) = delete;
    ~VirtualDisplay();

    /// Such as ":3", for DISPLAY.
    [[nodiscard]] const std::string& Name() const { return _name; }

    /// What the server shows of the window with this title, without its frame; absent while there is no such window.
    [[nodiscard]] std::optional<base::Handle<engine::Texture>> Capture(const std::string& title) const;

private:
    TempFolder _folder;
    std::unique_ptr<Program> _server;
    std::string _name;
};

}  // namespace support
