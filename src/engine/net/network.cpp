/*
 * Keeps the process-wide network settings and the clock that time-outs are measured on. Setters
 * change the shared options under one lock, and readers take a whole copy, so later changes do not
 * reach a copy already taken.
 */
#include "engine/net/network.h"

#include <algorithm>
#include <chrono>
#include <mutex>

#include "engine/net/network_thread.h"
#include "engine/net/transfer.h"

namespace engine::net {
namespace {

// Guards `options` and `checks`; `skippedTime` is atomic and needs no lock. It is not recursive,
// so `Current` must not be called while holding it.
std::mutex optionsLock;
NetworkOptions options;
std::vector<CertificateCheck> checks;
std::atomic<double> skippedTime = 0;

}  // namespace

NetworkOptions NetworkOptions::Current() {
    const std::lock_guard lock(optionsLock);
    auto current = options;
    if (!checks.empty()) current.certificateCheck = checks.back();
    return current;
}

double NetworkTime() {
    // The steady clock ignores changes to the system's date, so only a skip makes this jump: 60
    // skipped seconds add 60 to every later reading.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count() + skippedTime;
}

void Network::SetCaFile(std::string path) {
    const std::lock_guard lock(optionsLock);
    options.caFile = std::move(path);
}

void Network::AddCertificateCheck(CertificateCheck check) {
    const std::lock_guard lock(optionsLock);
    checks.push_back(check);
}

void Network::RemoveCertificateCheck(CertificateCheck check) {
    const std::lock_guard lock(optionsLock);
    const auto last = std::find(checks.rbegin(), checks.rend(), check);
    // A reverse iterator's base lies one past its element, hence the step. Removing A from {A, B,
    // A} erases the last A, and B decides next.
    if (last != checks.rend()) checks.erase(std::next(last).base());
}

size_t Network::ReceiveBufferSize() { return NetworkOptions::Current().receiveBufferSize; }

void Network::SetReceiveBufferSize(size_t bytes) {
    const std::lock_guard lock(optionsLock);
    options.receiveBufferSize = bytes;
}

void Network::SetLoopbackOnly(bool loopbackOnly) {
    const std::lock_guard lock(optionsLock);
    options.loopbackOnly = loopbackOnly;
}

void SkipNetworkTime(double seconds) { skippedTime += seconds; }

// Goes through the network thread, which, when running, first reads what the sockets hold and then
// calls `SkipNetworkTime`.
void Network::SkipTime(double seconds) { NetworkThread::SkipTime(seconds); }

}  // namespace engine::net
