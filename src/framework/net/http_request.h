#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/network.h"
#include "engine/net/web_request.h"

namespace lumbra {

/// Requests in one call. Those that give a request have sent it; await it for the answer. Their answers are held to
/// `simpleRequestCeiling`. Main thread only, except where said.
namespace HttpRequest {

engine::net::WebRequest Get(std::string url);

/// Posts the form key1, value1, key2, value2, ... With an odd number of texts nothing is sent.
std::optional<engine::net::WebRequest> Post(std::string url, const std::vector<std::string>& args = {});

/// Blocks, on any thread, for one HEAD exchange. 0 when the answer names no valid length; throws when the request
/// fails or takes too long.
[[nodiscard]] int64_t GetFileSize(const std::string& uri);

/// Has `CertificateValidation` decide on every server certificate of the process.
void SetupSSLAndTLS();
[[nodiscard]] bool CertificateValidation(std::string_view url, engine::net::CertificateErrors sslPolicyErrors);

}  // namespace HttpRequest

namespace FrameworkLib {

/// The framework's start-up hook.
bool Setup();

}  // namespace FrameworkLib
}  // namespace lumbra
