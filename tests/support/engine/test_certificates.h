#pragma once

#include <memory>

#include <openssl/ssl.h>

#include "support/engine/test_server.h"

namespace support {

using TlsContext = std::unique_ptr<SSL_CTX, void (*)(SSL_CTX*)>;

/// A server's context that shows a certificate of that kind, made for this process; null for `None`.
TlsContext MakeTlsContext(TestServer::Certificate certificate);

}  // namespace support
