#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::net {

/// What the standard validation holds against a server's certificate.
enum class CertificateErrors { None = 0, Missing = 1, WrongName = 2, BadChain = 4 };

/// Decides, on the network thread, whether a request may go to an HTTPS server.
using CertificateCheck = bool (*)(std::string_view url, CertificateErrors errors);

/// What holds for every request of the process. A request takes it over when it is sent. Any thread.
class Network {
public:
    /// The authorities to trust, as a PEM file, in place of the system's. Empty restores those.
    static void SetCaFile(std::string path);

    /// The check added last decides. It can only refuse: a certificate that fails the standard validation ends the
    /// connection before any check is asked.
    static void AddCertificateCheck(CertificateCheck check);
    static void RemoveCertificateCheck(CertificateCheck check);

    /// How much is read from a connection at a time.
    [[nodiscard]] static size_t ReceiveBufferSize();
    static void SetReceiveBufferSize(size_t bytes);

    /// Makes a request to any other machine fail without touching the network.
    static void SetLoopbackOnly(bool loopbackOnly);

    /// Time-outs run on real time, whatever the engine's clock. This ages the requests already sent, so that a test
    /// need not sit through one. Bytes that reached a socket before the call count as having come before the skip.
    static void SkipTime(double seconds);
};

}  // namespace engine::net
