/*
 * Hashes a byte span with OpenSSL's MD5 and spells the digest as hexadecimal text, throwing when
 * OpenSSL reports failure.
 */
#include "platform/Md5.h"

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace platform {

std::string Md5::hex(std::span<const std::uint8_t> bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // One-shot: EVP_Digest sets up and frees its own context.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 unavailable");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(std::size_t{2} * length);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0x3a gives 3 from the shift and 10 from the mask, so "3a" is
        // appended.
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

}  // namespace platform
