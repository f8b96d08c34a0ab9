#include "platform/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>

namespace cofrix::platform {

bool RandomBytes(std::span<uint8_t> out) {
  while (!out.empty()) {
    size_t chunk = std::min<size_t>(out.size(), INT_MAX);
    if (RAND_bytes(out.data(), static_cast<int>(chunk)) != 1) return false;
    out = out.subspan(chunk);
  }
  return true;
}

std::optional<std::vector<uint8_t>> Pbkdf2HmacSha256(std::string_view password,
                                                     std::span<const uint8_t> salt,
                                                     uint32_t iterations, size_t length) {
  if (iterations == 0 || iterations > INT_MAX || length == 0 || length > INT_MAX ||
      password.size() > INT_MAX || salt.size() > INT_MAX) {
    return std::nullopt;
  }
  std::vector<uint8_t> key(length);
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                        static_cast<int>(length), key.data()) != 1) {
    return std::nullopt;
  }
  return key;
}

}  // namespace cofrix::platform
