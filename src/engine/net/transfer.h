#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "base/crypto/md5_stream.h"
#include "engine/net/message.h"
#include "engine/net/network.h"

namespace engine::net {

/// The values of Network at one moment.
struct NetworkOptions {
    std::string caFile;
    CertificateCheck certificateCheck = nullptr;
    size_t receiveBufferSize = 256 * 1024;
    bool loopbackOnly = false;

    static NetworkOptions Current();
};

/// Seconds on the clock that time-outs follow.
double NetworkTime();
/// Only the network thread's `SkipTime` calls it, or the caller of that when there is no thread.
void SkipNetworkTime(double seconds);

/// How a transfer ended.
struct Outcome {
    WebResult result = WebResult::InProgress;
    std::string error;
    bool timedOut = false;
    /// The body passed the request's `maxBodySize`.
    bool tooLarge = false;
    /// Fewer bytes of the body than the request's floor came in one of its windows.
    bool tooSlow = false;
    ResponseHead head;
    std::string body;
    /// The body in its place, when the request offered it.
    base::OfferedBytes offered;

    static Outcome Failure(std::string error, WebResult result = WebResult::ConnectionError) {
        return {.result = result, .error = std::move(error)};
    }

    /// An error status outweighs whatever became of the body.
    void JudgeStatus();
};

/// What a web request shares with the network thread. Once it is sent, only the atomic fields change.
struct Transfer {
    Method method = Method::Get;
    std::string url;
    Fields headers;
    std::string body;
    double timeout = 0;
    double idleTimeout = 0;
    /// The most bytes the body may have after decoding; 0 is no ceiling.
    uint64_t maxBodySize = 0;
    /// The fewest bytes of the body, after decoding, that each window of `floorSeconds` from the sending on must bring;
    /// 0 is no floor. Header bytes are not the body.
    uint64_t floorBytes = 0;
    double floorSeconds = 0;
    /// A whole body waits in the MD5 lanes for its check from the moment it is whole.
    bool offersBody = false;
    double sentAt = 0;
    NetworkOptions options;

    /// Called on the network thread. With `onBlock` the body is handed on as it comes, after one call of `onHead`.
    std::function<void(ResponseHead)> onHead;
    std::function<void(std::string)> onBlock;
    std::function<void(Outcome)> onDone;

    std::atomic<int> status = 0;
    std::atomic<uint64_t> received = 0;
    std::atomic<float> progress = 0;
    /// Bytes handed on and not yet consumed. The transfer waits while they are many.
    std::atomic<size_t> backlog = 0;
    /// Set while it waits for them.
    std::atomic<bool> waitsForRoom = false;
    std::atomic<bool> cancelled = false;

    /// Any thread, for bytes handed on. Wakes the network thread only when the transfer waits for room.
    void Consumed(size_t bytes);
};

}  // namespace engine::net
