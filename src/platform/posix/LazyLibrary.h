#pragma once
// Libraries that only some runs need are opened on their first use rather than with the
// program: loading libcrypto, and libcurl with the many libraries it needs, costs every
// start tens of milliseconds, and most starts never derive a key or go online.
#include <dlfcn.h>

namespace cofrix::platform::posix {

// The library, opened once and kept for the life of the process, as a linked library
// would be; nullptr when it cannot be opened.
void* CryptoLibrary();
void* CurlLibrary();

// Finds the named function of a library opened above; false when either is missing.
template <typename Function>
bool FindFunction(void* library, const char* name, Function& function) {
  if (library == nullptr) return false;
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace cofrix::platform::posix
