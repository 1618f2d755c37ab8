#pragma once

#include <string>

#include "support/launcher/launcher_test.h"

namespace support {

/// The launcher with the channels' types, and a record of the events that they raise.
class ChannelTest : public LauncherTest {
protected:
    ChannelTest();

    /// Those since the last call: "10011(uid, token) 10012()".
    std::string TakeEvents();

private:
    std::vector<std::string> _events;
};

}  // namespace support
