#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "account/protocol/record.h"

namespace lumbra::LumbraSDK {

/// AES-CBC over UTF-8. Key, vector and cipher text are Base64. Throws FormatError or CryptoError.
namespace AESHelperUtility {

namespace AES {
[[nodiscard]] std::string EncryptStringToBytes_Aes(std::string_view plain, std::string_view key, std::string_view iv);
[[nodiscard]] std::string DecryptStringFromBytes_Aes(std::string_view cipher, std::string_view key,
                                                     std::string_view iv);
}  // namespace AES

[[nodiscard]] inline std::string AESEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    return AES::EncryptStringToBytes_Aes(plain, key, iv);
}
[[nodiscard]] inline std::string AESDecrypt(std::string_view cipher, std::string_view key, std::string_view iv) {
    return AES::DecryptStringFromBytes_Aes(cipher, key, iv);
}

}  // namespace AESHelperUtility

/// MD5 and HMAC-MD5, as 32 lower-case hex digits. A record stands for its JSON text.
namespace EncryptUtil {

[[nodiscard]] std::string GetMd5Hash(std::string_view text);
/// Empty for no bytes.
[[nodiscard]] std::string GetMd5Hash(std::span<const std::byte> bytes);
[[nodiscard]] std::string GetMd5Hash(Record auto record) { return GetMd5Hash(WriteFields(record.Fields())); }

[[nodiscard]] std::string MD5EncryptWithKey(std::string_view text, std::string_view secretKey);
[[nodiscard]] inline std::string GetMd5Hash(std::string_view text, std::string_view secretKey) {
    return MD5EncryptWithKey(text, secretKey);
}
[[nodiscard]] std::string GetMd5Hash(Record auto record, std::string_view secretKey) {
    return MD5EncryptWithKey(WriteFields(record.Fields()), secretKey);
}

}  // namespace EncryptUtil

/// One RSA block with PKCS#1 v1.5 padding. A key is XML text: an `RSAKeyValue` element with its numbers in Base64.
/// Throws FormatError or CryptoError.
namespace RSAHelperUtility {

[[nodiscard]] std::string EncryptData(std::string_view bytes, std::string_view publicKey);
[[nodiscard]] std::string DecryptData(std::string_view bytes, std::string_view privateKey);

}  // namespace RSAHelperUtility

}  // namespace lumbra::LumbraSDK
