#include "platform/posix/LazyLibrary.h"

#include <openssl/opensslv.h>

namespace cofrix::platform::posix {
namespace {

#define COFRIX_TEXT(value) #value
#define COFRIX_CRYPTO_SONAME(version) "libcrypto.so." COFRIX_TEXT(version)

void* Open(const char* soname) { return dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

}  // namespace

void* CryptoLibrary() {
  // The version the headers were written for.
  static void* const library = Open(COFRIX_CRYPTO_SONAME(OPENSSL_SHLIB_VERSION));
  return library;
}

void* CurlLibrary() {
  static void* const library = Open("libcurl.so.4");
  return library;
}

}  // namespace cofrix::platform::posix
