#pragma once
// Key pairs a test makes for itself, and signatures made with them, through libcrypto.
#include <memory>
#include <string>
#include <string_view>

#include <openssl/evp.h>

namespace cofrix::test {

class TestKey {
 public:
  // "ED25519", "EC" (P-256) or "RSA".
  explicit TestKey(const char* kind);
  ~TestKey();
  TestKey(const TestKey&) = delete;
  TestKey& operator=(const TestKey&) = delete;

  std::string PublicPem() const;
  std::string Sign(std::string_view data) const;

 private:
  EVP_PKEY* key = nullptr;
  bool usesDigest = true;
};

}  // namespace cofrix::test
