/*
 * Sends simple GET and POST requests under a shared ceiling on the answer's size, and reads a
 * file's length from a HEAD exchange. The start-up hook registers the certificate check for the
 * process.
 */
#include "framework/net/http_request.h"

#include "base/text/parse.h"
#include "engine/net/http_client.h"
#include "framework/net/body_ceiling.h"

namespace lumbra {

using engine::net::WebRequest;

WebRequest HttpRequest::Get(std::string url) { return simpleRequestCeiling.On(WebRequest::Get(std::move(url))).Send(); }

std::optional<WebRequest> HttpRequest::Post(std::string url, const std::vector<std::string>& args) {
    if (args.size() % 2 != 0) return std::nullopt;
    if (args.empty()) return simpleRequestCeiling.On(WebRequest::Post(std::move(url))).Send();
    engine::net::Fields form;
    // The count is even here, so args[i + 1] exists: "a", "1", "b", "2" becomes the fields a=1 and
    // b=2.
    for (size_t i = 0; i < args.size(); i += 2) form.emplace_back(args[i], args[i + 1]);
    return simpleRequestCeiling.On(WebRequest::PostForm(std::move(url), form)).Send();
}

int64_t HttpRequest::GetFileSize(const std::string& uri) {
    // Short, because it is usually the main thread that waits.
    const engine::net::HttpClient client{.timeout = 15};
    const auto length = client.Head(uri).ResponseHeader("Content-Length");
    // A missing or unreadable length also gives 0, so callers cannot tell it from an empty file.
    return base::TryParse<int64_t>(length.value_or("")).value_or(0);
}

void HttpRequest::SetupSSLAndTLS() { engine::net::Network::AddCertificateCheck(&CertificateValidation); }

bool HttpRequest::CertificateValidation(std::string_view /*url*/, engine::net::CertificateErrors sslPolicyErrors) {
    return sslPolicyErrors == engine::net::CertificateErrors::None;
}

bool FrameworkLib::Setup() {
    HttpRequest::SetupSSLAndTLS();
    return true;
}

}  // namespace lumbra
