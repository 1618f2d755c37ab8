#pragma once

#include <memory>

#include "engine/net/transfer.h"

namespace engine::net {

/// The one thread that performs every HTTP transfer, over connections that they share. It starts with the first
/// transfer and sleeps until a socket, a deadline or a caller needs it. Any thread may call these.
class NetworkThread {
public:
    /// The transfer's `onDone` is called exactly once, unless it is cancelled first.
    static void Start(std::shared_ptr<Transfer> transfer);

    /// Has it look again at what its transfers' owners have changed.
    static void Wake();

    /// Moves the clock of time-outs on by `seconds`, once the thread has taken in what the sockets already hold, so
    /// that bytes which came before the call count as activity before it. Returns when it has.
    static void SkipTime(double seconds);

    /// Fails what is in flight and closes the connections.
    static void Stop();
};

}  // namespace engine::net
