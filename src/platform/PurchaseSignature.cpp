/*
 * Signs data and checks signatures with SHA-1 digests through OpenSSL, and converts keys and
 * signatures to and from base64. A PEM private key goes through readPrivateKey for both signing
 * and deriving its public half; publicBase64 then produces the text form that verify decodes
 * again. No state is kept between calls. Failures come back as false, nullopt or an empty value
 * rather than as exceptions from OpenSSL.
 */
#include "platform/PurchaseSignature.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>
#include <vector>

#include "core/Log.h"

namespace platform {

namespace {

// These deleters let unique_ptr release OpenSSL objects, so the early returns below need no
// cleanup of their own.
struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

// The BIO reads the caller's characters in place, so pem must stay alive until parsing ends. Null
// when the text holds no readable private key.
Pkey readPrivateKey(std::string_view pem) {
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) return nullptr;
    return Pkey(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

std::string publicBase64(EVP_PKEY* key) {
    unsigned char* der = nullptr;
    // Because der starts out null, i2d_PUBKEY allocates the buffer itself; it is ours to release
    // with OPENSSL_free once copied.
    const int length = i2d_PUBKEY(key, &der);
    if (length <= 0) return {};
    std::string bytes(reinterpret_cast<const char*>(der), static_cast<std::size_t>(length));
    OPENSSL_free(der);
    return PurchaseSignature::base64Encode(bytes);
}

}  // namespace

std::string PurchaseSignature::base64Encode(std::string_view bytes) {
    // Four characters per started group of three bytes, plus one for the terminating NUL that
    // EVP_EncodeBlock writes. Four bytes need 4 * 2 + 1 = 9, and the resize below cuts that to 8.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::optional<std::string> PurchaseSignature::base64Decode(std::string_view text) {
    // Base64 comes in groups of four, so five characters are refused. The upper bound also keeps
    // the size within int for OpenSSL. Empty text passes and decodes to an empty string, which is
    // why verify tests for empty separately.
    if (text.size() % 4 != 0 || text.size() > (1u << 24)) return std::nullopt;
    // EVP_DecodeBlock tolerates surrounding white space, so this check is what rejects a trailing
    // newline.
    for (char c : text) {
        const bool valid = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '+' || c == '/' || c == '=';
        if (!valid) return std::nullopt;
    }
    std::string out(3 * (text.size() / 4), '\0');
    const int length =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes; take them off again.
    std::size_t padding = 0;
    // For "QQ==" the decoder reports 3 bytes and padding reaches 2, leaving the single byte "A".
    if (!text.empty() && text.back() == '=') ++padding;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
    out.resize(static_cast<std::size_t>(length) - padding);
    return out;
}

bool PurchaseSignature::verify(std::string_view publicKeyBase64, std::string_view data,
                               std::string_view signatureBase64) {
    const auto der = base64Decode(publicKeyBase64);
    if (!der || der->empty()) {
        core::Log::error("purchase check: the billing public key is not valid base64");
        return false;
    }
    // d2i_PUBKEY advances the pointer it is given, so it gets a separate cursor instead of the
    // string's own data pointer.
    const auto* cursor = reinterpret_cast<const unsigned char*>(der->data());
    Pkey key(d2i_PUBKEY(nullptr, &cursor, static_cast<long>(der->size())));
    if (!key) {
        core::Log::error("purchase check: the billing public key is not an RSA public key");
        return false;
    }
    const auto signature = base64Decode(signatureBase64);
    if (!signature || signature->empty()) {
        core::Log::warning("purchase check: the receipt signature is not valid base64");
        return false;
    }
    MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1) return false;
    // The result is 1 for a match, 0 for a mismatch and may be negative on an error, so only a
    // comparison with 1 is right. A well-formed signature that doesn't match answers false without
    // a log line.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature->data()),
                            signature->size(), reinterpret_cast<const unsigned char*>(data.data()),
                            data.size()) == 1;
}

std::optional<std::string> PurchaseSignature::sign(std::string_view privateKeyPem, std::string_view data) {
    Pkey key = readPrivateKey(privateKeyPem);
    if (!key) {
        core::Log::error("receipt signing: the signing key cannot be read");
        return std::nullopt;
    }
    MdCtx ctx(EVP_MD_CTX_new());
    std::size_t length = 0;
    // With a null output buffer, EVP_DigestSign only reports the largest size the signature can
    // have, which sizes the vector below.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size()) != 1) {
        return std::nullopt;
    }
    std::vector<unsigned char> signature(length);
    if (EVP_DigestSign(ctx.get(), signature.data(), &length,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1) {
        return std::nullopt;
    }
    // The second call set length to the bytes really written, so that count is encoded rather than
    // the vector's size. A 2048-bit RSA key gives 256 bytes, hence 344 characters.
    return base64Encode(std::string_view(reinterpret_cast<const char*>(signature.data()), length));
}

std::optional<PurchaseSignature::KeyPair> PurchaseSignature::generate() {
    Pkey key(EVP_RSA_gen(2048));
    if (!key) return std::nullopt;
    Bio bio(BIO_new(BIO_s_mem()));
    // No cipher or passphrase is passed, so the PEM is written unencrypted and readPrivateKey can
    // load it without asking for one.
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        return std::nullopt;
    }
    char* bytes = nullptr;
    // bytes points into memory the BIO still owns; the text must be copied into the pair before
    // bio goes out of scope.
    const long length = BIO_get_mem_data(bio.get(), &bytes);
    KeyPair pair{std::string(bytes, static_cast<std::size_t>(length)), publicBase64(key.get())};
    // publicBase64 signals failure with an empty string; turning that into nullopt means a
    // returned pair always has its public half.
    if (pair.publicKeyBase64.empty()) return std::nullopt;
    return pair;
}

std::optional<std::string> PurchaseSignature::publicKeyOf(std::string_view privateKeyPem) {
    Pkey key = readPrivateKey(privateKeyPem);
    if (!key) return std::nullopt;
    auto text = publicBase64(key.get());
    // Tells a failed encoding apart from a key, as generate does, so callers need only test the
    // optional.
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace platform
