#pragma once
// Owners of the CNG handles that key derivation and signature checks open.
#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include "platform/win32/UniqueHandle.h"

namespace cofrix::platform::win32 {

struct CngAlgorithmTraits {
  using Handle = BCRYPT_ALG_HANDLE;
  static Handle Empty() { return nullptr; }
  static bool IsValid(Handle handle) { return handle != nullptr; }
  static void Close(Handle handle) { BCryptCloseAlgorithmProvider(handle, 0); }
};
struct CngKeyTraits {
  using Handle = BCRYPT_KEY_HANDLE;
  static Handle Empty() { return nullptr; }
  static bool IsValid(Handle handle) { return handle != nullptr; }
  static void Close(Handle handle) { BCryptDestroyKey(handle); }
};
struct CngHashTraits {
  using Handle = BCRYPT_HASH_HANDLE;
  static Handle Empty() { return nullptr; }
  static bool IsValid(Handle handle) { return handle != nullptr; }
  static void Close(Handle handle) { BCryptDestroyHash(handle); }
};

using UniqueAlgorithm = ScopedHandle<CngAlgorithmTraits>;
using UniqueKey = ScopedHandle<CngKeyTraits>;
using UniqueHash = ScopedHandle<CngHashTraits>;

}  // namespace cofrix::platform::win32
