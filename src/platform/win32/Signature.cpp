// CNG verifies ECDSA on every Windows this program runs on; Ed25519 it does not offer, so
// on Windows an installer must be signed with a P-256 key.
#include "platform/Signature.h"

#include <windows.h>
// After windows.h, which they need.
#include <bcrypt.h>
#include <wincrypt.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/win32/CngHandles.h"
#include "platform/win32/UniqueHandle.h"

namespace cofrix::platform {
namespace {

struct DecodedTraits {
  using Handle = void*;
  static Handle Empty() { return nullptr; }
  static bool IsValid(Handle handle) { return handle != nullptr; }
  static void Close(Handle handle) { LocalFree(handle); }
};

constexpr size_t kCoordinateSize = 32;
// The DER form of the P-256 curve's identifier, as it stands in a key's parameters.
constexpr BYTE kP256Parameters[] = {0x06, 0x08, 0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x03, 0x01, 0x07};

PUCHAR Bytes(const void* data) { return static_cast<PUCHAR>(const_cast<void*>(data)); }

std::vector<BYTE> PemToDer(std::string_view pem) {
  DWORD size = 0;
  if (pem.empty() || !CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()),
                                           CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr,
                                           nullptr)) {
    return {};
  }
  std::vector<BYTE> der(size);
  if (!CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                            der.data(), &size, nullptr, nullptr)) {
    return {};
  }
  der.resize(size);
  return der;
}

// The uncompressed point (04, X, Y) of a P-256 public key; empty for any other key.
std::vector<BYTE> P256Point(const std::vector<BYTE>& der) {
  void* decoded = nullptr;
  DWORD size = 0;
  if (der.empty() || !CryptDecodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, der.data(),
                                          static_cast<DWORD>(der.size()),
                                          CRYPT_DECODE_ALLOC_FLAG, nullptr, &decoded, &size)) {
    return {};
  }
  win32::ScopedHandle<DecodedTraits> owner(decoded);
  const auto* info = static_cast<const CERT_PUBLIC_KEY_INFO*>(decoded);
  const CRYPT_OBJID_BLOB& parameters = info->Algorithm.Parameters;
  const CRYPT_BIT_BLOB& point = info->PublicKey;
  if (std::strcmp(info->Algorithm.pszObjId, szOID_ECC_PUBLIC_KEY) != 0 ||
      parameters.cbData != sizeof kP256Parameters ||
      std::memcmp(parameters.pbData, kP256Parameters, sizeof kP256Parameters) != 0 ||
      point.cbData != 1 + 2 * kCoordinateSize || point.pbData[0] != 0x04) {
    return {};
  }
  return std::vector<BYTE>(point.pbData, point.pbData + point.cbData);
}

// One DER INTEGER as a 32-byte big-endian number; false when it is not one or too large.
bool ReadInteger(std::string_view& der, BYTE* out) {
  if (der.size() < 2 || static_cast<BYTE>(der[0]) != 0x02) return false;
  size_t length = static_cast<BYTE>(der[1]);
  if (length == 0 || length > kCoordinateSize + 1 || der.size() < 2 + length) return false;
  std::string_view value = der.substr(2, length);
  der.remove_prefix(2 + length);
  if (value.size() == kCoordinateSize + 1) {
    if (value[0] != 0) return false;
    value.remove_prefix(1);
  }
  std::memset(out, 0, kCoordinateSize);
  std::memcpy(out + kCoordinateSize - value.size(), value.data(), value.size());
  return true;
}

// The DER signature SEQUENCE { r, s } in the r-then-s form CNG takes.
std::vector<BYTE> SignatureToP1363(std::string_view der) {
  if (der.size() < 2 || static_cast<BYTE>(der[0]) != 0x30 ||
      static_cast<BYTE>(der[1]) != der.size() - 2) {
    return {};
  }
  der.remove_prefix(2);
  std::vector<BYTE> signature(2 * kCoordinateSize);
  if (!ReadInteger(der, signature.data()) ||
      !ReadInteger(der, signature.data() + kCoordinateSize) || !der.empty()) {
    return {};
  }
  return signature;
}

std::vector<BYTE> Sha256(std::string_view data) {
  BCRYPT_ALG_HANDLE rawAlgorithm = nullptr;
  if (!BCRYPT_SUCCESS(
          BCryptOpenAlgorithmProvider(&rawAlgorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
    return {};
  }
  win32::UniqueAlgorithm algorithm(rawAlgorithm);
  BCRYPT_HASH_HANDLE rawHash = nullptr;
  if (!BCRYPT_SUCCESS(BCryptCreateHash(algorithm.get(), &rawHash, nullptr, 0, nullptr, 0, 0))) {
    return {};
  }
  win32::UniqueHash hash(rawHash);
  std::vector<BYTE> digest(32);
  // Fed in pieces, since CNG counts in ULONG.
  for (size_t offset = 0; offset < data.size(); offset += 1 << 30) {
    const size_t piece = std::min<size_t>(data.size() - offset, 1 << 30);
    if (!BCRYPT_SUCCESS(BCryptHashData(hash.get(), Bytes(data.data() + offset),
                                       static_cast<ULONG>(piece), 0))) {
      return {};
    }
  }
  if (!BCRYPT_SUCCESS(BCryptFinishHash(hash.get(), digest.data(), 32, 0))) return {};
  return digest;
}

}  // namespace

bool VerifySignature(std::string_view data, std::string_view signature,
                     std::string_view publicKeyPem) {
  const std::vector<BYTE> point = P256Point(PemToDer(publicKeyPem));
  std::vector<BYTE> rawSignature = SignatureToP1363(signature);
  if (point.empty() || rawSignature.empty()) return false;

  std::vector<BYTE> blob(sizeof(BCRYPT_ECCKEY_BLOB) + 2 * kCoordinateSize);
  BCRYPT_ECCKEY_BLOB header{BCRYPT_ECDSA_PUBLIC_P256_MAGIC, kCoordinateSize};
  std::memcpy(blob.data(), &header, sizeof header);
  std::memcpy(blob.data() + sizeof header, point.data() + 1, 2 * kCoordinateSize);

  BCRYPT_ALG_HANDLE rawAlgorithm = nullptr;
  if (!BCRYPT_SUCCESS(
          BCryptOpenAlgorithmProvider(&rawAlgorithm, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0))) {
    return false;
  }
  win32::UniqueAlgorithm algorithm(rawAlgorithm);
  BCRYPT_KEY_HANDLE rawKey = nullptr;
  if (!BCRYPT_SUCCESS(BCryptImportKeyPair(algorithm.get(), nullptr, BCRYPT_ECCPUBLIC_BLOB, &rawKey,
                                          blob.data(), static_cast<ULONG>(blob.size()), 0))) {
    return false;
  }
  win32::UniqueKey key(rawKey);
  std::vector<BYTE> digest = Sha256(data);
  return !digest.empty() &&
         BCRYPT_SUCCESS(BCryptVerifySignature(key.get(), nullptr, digest.data(),
                                              static_cast<ULONG>(digest.size()),
                                              rawSignature.data(),
                                              static_cast<ULONG>(rawSignature.size()), 0));
}

std::optional<std::string> ReadKeyFile(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace cofrix::platform
