#include "platform/Crypto.h"

#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <algorithm>
#include <limits>

#include "platform/win32/CngHandles.h"

namespace cofrix::platform {
namespace {

using win32::UniqueAlgorithm;

constexpr size_t kMaxUlong = std::numeric_limits<ULONG>::max();

PUCHAR Bytes(const void* data) { return static_cast<PUCHAR>(const_cast<void*>(data)); }

}  // namespace

bool RandomBytes(std::span<uint8_t> out) {
  while (!out.empty()) {
    ULONG size = static_cast<ULONG>(std::min(out.size(), kMaxUlong));
    if (!BCRYPT_SUCCESS(
            BCryptGenRandom(nullptr, out.data(), size, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
      return false;
    }
    out = out.subspan(size);
  }
  return true;
}

std::optional<std::vector<uint8_t>> Pbkdf2HmacSha256(std::string_view password,
                                                     std::span<const uint8_t> salt,
                                                     uint32_t iterations, size_t length) {
  if (password.size() > kMaxUlong || salt.size() > kMaxUlong || length > kMaxUlong) {
    return std::nullopt;
  }
  BCRYPT_ALG_HANDLE rawHmac = nullptr;
  if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&rawHmac, BCRYPT_SHA256_ALGORITHM, nullptr,
                                                  BCRYPT_ALG_HANDLE_HMAC_FLAG))) {
    return std::nullopt;
  }
  UniqueAlgorithm hmac(rawHmac);
  std::vector<uint8_t> key(length);
  // CNG takes the password and salt through non-const pointers but only reads them.
  if (!BCRYPT_SUCCESS(BCryptDeriveKeyPBKDF2(hmac.get(), Bytes(password.data()),
                                            static_cast<ULONG>(password.size()), Bytes(salt.data()),
                                            static_cast<ULONG>(salt.size()), iterations, key.data(),
                                            static_cast<ULONG>(key.size()), 0))) {
    return std::nullopt;
  }
  return key;
}

}  // namespace cofrix::platform
