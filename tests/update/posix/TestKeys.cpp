#include "update/posix/TestKeys.h"

#include <openssl/bio.h>
#include <openssl/pem.h>

#include <cstring>

namespace cofrix::test {

TestKey::TestKey(const char* kind) : usesDigest(std::strcmp(kind, "ED25519") != 0) {
  if (std::strcmp(kind, "EC") == 0) {
    key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  } else if (std::strcmp(kind, "RSA") == 0) {
    key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(2048));
  } else {
    key = EVP_PKEY_Q_keygen(nullptr, nullptr, kind);
  }
}

TestKey::~TestKey() { EVP_PKEY_free(key); }

std::string TestKey::PublicPem() const {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_PUBKEY(bio, key);
  char* data = nullptr;
  const long length = BIO_get_mem_data(bio, &data);
  std::string pem(data, static_cast<size_t>(length));
  BIO_free(bio);
  return pem;
}

std::string TestKey::Sign(std::string_view data) const {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  size_t length = 0;
  std::string signature;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  if (EVP_DigestSignInit(context, nullptr, usesDigest ? EVP_sha256() : nullptr, nullptr, key) == 1 &&
      EVP_DigestSign(context, nullptr, &length, bytes, data.size()) == 1) {
    signature.resize(length);
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length, bytes,
                   data.size());
    signature.resize(length);
  }
  EVP_MD_CTX_free(context);
  return signature;
}

}  // namespace cofrix::test
