#include "platform/Signature.h"

#include <openssl/bio.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/pem.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "platform/Text.h"
#include "platform/posix/LazyLibrary.h"

namespace cofrix::platform {
namespace {

struct SignatureFunctions {
  decltype(&BIO_new_mem_buf) bioNewMemBuf = nullptr;
  decltype(&BIO_free) bioFree = nullptr;
  decltype(&PEM_read_bio_PUBKEY) pemReadBioPubkey = nullptr;
  decltype(&EVP_PKEY_free) pkeyFree = nullptr;
  decltype(&EVP_PKEY_get_utf8_string_param) pkeyGetUtf8StringParam = nullptr;
  decltype(&EVP_PKEY_get_base_id) pkeyGetBaseId = nullptr;
  decltype(&EVP_MD_CTX_new) mdCtxNew = nullptr;
  decltype(&EVP_MD_CTX_free) mdCtxFree = nullptr;
  decltype(&EVP_DigestVerifyInit) digestVerifyInit = nullptr;
  decltype(&EVP_DigestVerify) digestVerify = nullptr;
  decltype(&EVP_sha256) sha256 = nullptr;
};

std::optional<SignatureFunctions> FindSignatureFunctions() {
  using posix::FindFunction;
  void* library = posix::CryptoLibrary();
  SignatureFunctions functions;
  if (!FindFunction(library, "BIO_new_mem_buf", functions.bioNewMemBuf) ||
      !FindFunction(library, "BIO_free", functions.bioFree) ||
      !FindFunction(library, "PEM_read_bio_PUBKEY", functions.pemReadBioPubkey) ||
      !FindFunction(library, "EVP_PKEY_free", functions.pkeyFree) ||
      !FindFunction(library, "EVP_PKEY_get_utf8_string_param", functions.pkeyGetUtf8StringParam) ||
      !FindFunction(library, "EVP_PKEY_get_base_id", functions.pkeyGetBaseId) ||
      !FindFunction(library, "EVP_MD_CTX_new", functions.mdCtxNew) ||
      !FindFunction(library, "EVP_MD_CTX_free", functions.mdCtxFree) ||
      !FindFunction(library, "EVP_DigestVerifyInit", functions.digestVerifyInit) ||
      !FindFunction(library, "EVP_DigestVerify", functions.digestVerify) ||
      !FindFunction(library, "EVP_sha256", functions.sha256)) {
    return std::nullopt;
  }
  return functions;
}

// Nothing when libcrypto is missing; then no signature is accepted. The deleters below run
// only on objects these functions made.
const SignatureFunctions* Crypto() {
  static const std::optional<SignatureFunctions> functions = FindSignatureFunctions();
  return functions ? &*functions : nullptr;
}

struct BioDeleter {
  void operator()(BIO* bio) const { Crypto()->bioFree(bio); }
};
struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { Crypto()->pkeyFree(key); }
};
struct ContextDeleter {
  void operator()(EVP_MD_CTX* context) const { Crypto()->mdCtxFree(context); }
};

using UniqueKey = std::unique_ptr<EVP_PKEY, KeyDeleter>;

UniqueKey ReadPublicKey(std::string_view pem) {
  std::unique_ptr<BIO, BioDeleter> bio(
      Crypto()->bioNewMemBuf(pem.data(), static_cast<int>(pem.size())));
  if (!bio) return nullptr;
  return UniqueKey(Crypto()->pemReadBioPubkey(bio.get(), nullptr, nullptr, nullptr));
}

bool IsP256Key(EVP_PKEY* key) {
  char curve[64] = {};
  size_t length = 0;
  return Crypto()->pkeyGetUtf8StringParam(key, "group", curve, sizeof curve, &length) == 1 &&
         std::string_view(curve, length) == SN_X9_62_prime256v1;
}

// Ed25519 hashes inside the algorithm; ECDSA signs a SHA-256 digest.
const EVP_MD* DigestFor(EVP_PKEY* key, bool& accepted) {
  accepted = true;
  if (Crypto()->pkeyGetBaseId(key) == EVP_PKEY_ED25519) return nullptr;
  if (Crypto()->pkeyGetBaseId(key) == EVP_PKEY_EC && IsP256Key(key)) return Crypto()->sha256();
  accepted = false;
  return nullptr;
}

}  // namespace

bool VerifySignature(std::string_view data, std::string_view signature,
                     std::string_view publicKeyPem) {
  if (Crypto() == nullptr) return false;
  const UniqueKey key = ReadPublicKey(publicKeyPem);
  if (!key || signature.empty()) return false;
  bool accepted = false;
  const EVP_MD* digest = DigestFor(key.get(), accepted);
  if (!accepted) return false;
  std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(Crypto()->mdCtxNew());
  if (!context ||
      Crypto()->digestVerifyInit(context.get(), nullptr, digest, nullptr, key.get()) != 1) {
    return false;
  }
  return Crypto()->digestVerify(
             context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
             signature.size(), reinterpret_cast<const unsigned char*>(data.data()),
             data.size()) == 1;
}

std::optional<std::string> ReadKeyFile(const std::wstring& path) {
  std::ifstream file(WideToUtf8(path), std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace cofrix::platform
