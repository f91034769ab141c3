// RSA-SHA1 signatures of purchase receipts: the store signs, the game checks against the app's public key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class PurchaseSignature {
  public:
    struct KeyPair {
        std::string privateKeyPem;
        std::string
            publicKeyBase64;  // DER SubjectPublicKeyInfo in one line of base64, as the store hands it out
    };

    // True only when signatureBase64 is a valid RSA-SHA1 signature of data under the public key; a malformed
    // key or signature is logged and answers false.
    [[nodiscard]] static bool verify(std::string_view publicKeyBase64, std::string_view data,
                                     std::string_view signatureBase64);
    // The base64 signature of data, or nothing when the key cannot be read.
    [[nodiscard]] static std::optional<std::string> sign(std::string_view privateKeyPem,
                                                         std::string_view data);
    // A fresh 2048-bit key pair; nothing when key generation fails.
    [[nodiscard]] static std::optional<KeyPair> generate();
    // The public half of a private key, in the store's base64 form.
    [[nodiscard]] static std::optional<std::string> publicKeyOf(std::string_view privateKeyPem);

    [[nodiscard]] static std::string base64Encode(std::string_view bytes);
    [[nodiscard]] static std::optional<std::string> base64Decode(std::string_view text);
};

}  // namespace platform
