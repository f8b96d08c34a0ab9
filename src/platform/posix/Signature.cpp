#include "platform/Signature.h"

#include <openssl/bio.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/pem.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "platform/Text.h"

namespace cofrix::platform {
namespace {

struct BioDeleter {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextDeleter {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

using UniqueKey = std::unique_ptr<EVP_PKEY, KeyDeleter>;

UniqueKey ReadPublicKey(std::string_view pem) {
  std::unique_ptr<BIO, BioDeleter> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  if (!bio) return nullptr;
  return UniqueKey(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
}

bool IsP256Key(EVP_PKEY* key) {
  char curve[64] = {};
  size_t length = 0;
  return EVP_PKEY_get_utf8_string_param(key, "group", curve, sizeof curve, &length) == 1 &&
         std::string_view(curve, length) == SN_X9_62_prime256v1;
}

// Ed25519 hashes inside the algorithm; ECDSA signs a SHA-256 digest.
const EVP_MD* DigestFor(EVP_PKEY* key, bool& accepted) {
  accepted = true;
  if (EVP_PKEY_get_base_id(key) == EVP_PKEY_ED25519) return nullptr;
  if (EVP_PKEY_get_base_id(key) == EVP_PKEY_EC && IsP256Key(key)) return EVP_sha256();
  accepted = false;
  return nullptr;
}

}  // namespace

bool VerifySignature(std::string_view data, std::string_view signature,
                     std::string_view publicKeyPem) {
  const UniqueKey key = ReadPublicKey(publicKeyPem);
  if (!key || signature.empty()) return false;
  bool accepted = false;
  const EVP_MD* digest = DigestFor(key.get(), accepted);
  if (!accepted) return false;
  std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
  if (!context ||
      EVP_DigestVerifyInit(context.get(), nullptr, digest, nullptr, key.get()) != 1) {
    return false;
  }
  return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                          signature.size(), reinterpret_cast<const unsigned char*>(data.data()),
                          data.size()) == 1;
}

std::optional<std::string> ReadKeyFile(const std::wstring& path) {
  std::ifstream file(WideToUtf8(path), std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace cofrix::platform
