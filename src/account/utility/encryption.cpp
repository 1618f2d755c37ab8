/*
 * Wraps the base ciphers and digests in the text forms the SDK exchanges. AES takes and gives
 * Base64 around raw bytes, digests come out as hex, and RSA passes its bytes on without Base64
 * after reading the key from XML on each call. Bad input surfaces as an exception from the
 * decoding or the cipher.
 */
#include "account/utility/encryption.h"

#include <pugixml.hpp>

#include "base/crypto/cipher.h"
#include "base/crypto/digest.h"
#include "base/crypto/encoding.h"
#include "base/text/unicode.h"

namespace lumbra::LumbraSDK {
namespace {

using base::FromBase64;

base::RsaKey ReadKey(std::string_view xml) {
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size())) throw base::FormatError("The RSA key is not XML.");
    // child_value gives an empty text for a missing element, so a public key simply has empty
    // private parts. Only modulus and exponent are checked below.
    const auto part = [&](const char* name) { return FromBase64(document.document_element().child_value(name)); };
    base::RsaKey key{part("Modulus"), part("Exponent"), part("D"),  part("P"),
                     part("Q"),       part("DP"),       part("DQ"), part("InverseQ")};
    if (key.modulus.empty() || key.exponent.empty()) throw base::FormatError("The RSA key has no modulus or exponent.");
    return key;
}

}  // namespace

std::string AESHelperUtility::AES::EncryptStringToBytes_Aes(std::string_view plain, std::string_view key,
                                                            std::string_view iv) {
    return base::ToBase64(base::AesCbcEncrypt(plain, FromBase64(key), FromBase64(iv)));
}

std::string AESHelperUtility::AES::DecryptStringFromBytes_Aes(std::string_view cipher, std::string_view key,
                                                              std::string_view iv) {
    // The repair means the result is text: bytes that are not UTF-8 do not come back unchanged.
    return base::RepairUtf8(base::AesCbcDecrypt(FromBase64(cipher), FromBase64(key), FromBase64(iv)));
}

std::string EncryptUtil::GetMd5Hash(std::string_view text) { return base::Md5Hex(text); }

std::string EncryptUtil::GetMd5Hash(std::span<const std::byte> bytes) {
    return bytes.empty() ? "" : base::Md5Hex({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::string EncryptUtil::MD5EncryptWithKey(std::string_view text, std::string_view secretKey) {
    // Key and text trade places in this call; both are strings, so a mix-up would compile and
    // change the digest.
    return base::ToHex(base::Hmac(base::DigestKind::Md5, secretKey, text));
}

std::string RSAHelperUtility::EncryptData(std::string_view bytes, std::string_view publicKey) {
    return base::RsaEncrypt(bytes, ReadKey(publicKey));
}

std::string RSAHelperUtility::DecryptData(std::string_view bytes, std::string_view privateKey) {
    return base::RsaDecrypt(bytes, ReadKey(privateKey));
}

}  // namespace lumbra::LumbraSDK
