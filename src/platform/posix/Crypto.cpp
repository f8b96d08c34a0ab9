#include "platform/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>

#include "platform/posix/LazyLibrary.h"

namespace cofrix::platform {
namespace {

struct CryptoFunctions {
  decltype(&RAND_bytes) randBytes = nullptr;
  decltype(&PKCS5_PBKDF2_HMAC) pbkdf2 = nullptr;
  decltype(&EVP_sha256) sha256 = nullptr;
};

std::optional<CryptoFunctions> FindCryptoFunctions() {
  using posix::FindFunction;
  void* library = posix::CryptoLibrary();
  CryptoFunctions functions;
  if (!FindFunction(library, "RAND_bytes", functions.randBytes) ||
      !FindFunction(library, "PKCS5_PBKDF2_HMAC", functions.pbkdf2) ||
      !FindFunction(library, "EVP_sha256", functions.sha256)) {
    return std::nullopt;
  }
  return functions;
}

const CryptoFunctions* Crypto() {
  static const std::optional<CryptoFunctions> functions = FindCryptoFunctions();
  return functions ? &*functions : nullptr;
}

}  // namespace

bool RandomBytes(std::span<uint8_t> out) {
  const CryptoFunctions* crypto = Crypto();
  if (crypto == nullptr) return false;
  while (!out.empty()) {
    size_t chunk = std::min<size_t>(out.size(), INT_MAX);
    if (crypto->randBytes(out.data(), static_cast<int>(chunk)) != 1) return false;
    out = out.subspan(chunk);
  }
  return true;
}

std::optional<std::vector<uint8_t>> Pbkdf2HmacSha256(std::string_view password,
                                                     std::span<const uint8_t> salt,
                                                     uint32_t iterations, size_t length) {
  const CryptoFunctions* crypto = Crypto();
  if (crypto == nullptr || iterations == 0 || iterations > INT_MAX || length == 0 ||
      length > INT_MAX || password.size() > INT_MAX || salt.size() > INT_MAX) {
    return std::nullopt;
  }
  std::vector<uint8_t> key(length);
  if (crypto->pbkdf2(password.data(), static_cast<int>(password.size()), salt.data(),
                     static_cast<int>(salt.size()), static_cast<int>(iterations),
                     crypto->sha256(), static_cast<int>(length), key.data()) != 1) {
    return std::nullopt;
  }
  return key;
}

}  // namespace cofrix::platform
