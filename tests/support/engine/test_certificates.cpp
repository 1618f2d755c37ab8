/*
 * Makes the certificates that test servers show, in memory and once per process. The identities
 * are built together on first use and kept until exit. Servers take their certificate and key from
 * them, and the authority file is written from the same ones, so both sides agree.
 */
#include "support/engine/test_certificates.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/mman.h>
#include <unistd.h>

namespace support {
namespace {

struct Identity {
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key{EVP_EC_gen("P-256"), EVP_PKEY_free};
    std::unique_ptr<X509, void (*)(X509*)> certificate{X509_new(), X509_free};

    /// Self-signed, so each is its own authority.
    Identity(const char* title, const char* host) {
        constexpr long kDay = 24 * 3600;
        auto* x509 = certificate.get();
        X509_set_version(x509, X509_VERSION_3);
        ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
        X509_gmtime_adj(X509_getm_notBefore(x509), -kDay);
        X509_gmtime_adj(X509_getm_notAfter(x509), kDay);
        X509_set_pubkey(x509, key.get());
        auto* name = X509_get_subject_name(x509);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(title), -1, -1, 0);
        X509_set_issuer_name(x509, name);
        auto* hosts = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, host);
        X509_add_ext(x509, hosts, -1);
        X509_EXTENSION_free(hosts);
        // Signing comes last, as the signature covers what is set above.
        X509_sign(x509, key.get(), EVP_sha256());
    }
};

const Identity& IdentityOf(TestServer::Certificate certificate) {
    // The order follows the enumerators from 1 on. None has no entry, so callers must sort it out
    // first.
    static const Identity identities[] = {
        {"valid", "IP:127.0.0.1"}, {"wrong name", "DNS:elsewhere.example"}, {"untrusted", "IP:127.0.0.1"}};
    return identities[static_cast<int>(certificate) - 1];
}

}  // namespace

std::string TestServer::CaFile() {
    // A file in memory leaves nothing behind, and child processes can open it by this name too.
    static const std::string path = [] {
        const int file = memfd_create("authorities", MFD_CLOEXEC);
        // The path returned below leads to this descriptor, so freeing the BIO must not close it.
        auto* out = BIO_new_fd(file, BIO_NOCLOSE);
        // The untrusted certificate is left out, so a client that relies on this file refuses it.
        for (const auto trusted : {Certificate::Valid, Certificate::WrongName}) {
            PEM_write_bio_X509(out, IdentityOf(trusted).certificate.get());
        }
        BIO_free(out);
        // Names the process by number, since "self" would mean the child when a child process
        // opens it.
        return "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(file);
    }();
    return path;
}

TlsContext MakeTlsContext(TestServer::Certificate certificate) {
    if (certificate == TestServer::Certificate::None) return {nullptr, SSL_CTX_free};
    TlsContext context(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    SSL_CTX_use_certificate(context.get(), IdentityOf(certificate).certificate.get());
    SSL_CTX_use_PrivateKey(context.get(), IdentityOf(certificate).key.get());
    return context;
}

}  // namespace support
