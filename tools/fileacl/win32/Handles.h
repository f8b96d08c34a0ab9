#pragma once
// Owners of what the security calls hand out: kernel handles and LocalAlloc'd memory.
#include <windows.h>

#include <memory>
#include <type_traits>

namespace cofrix::fileacl::win32 {

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// A null or INVALID_HANDLE_VALUE result is no handle at all.
inline UniqueHandle OwnHandle(HANDLE handle) {
  return UniqueHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

struct LocalMemoryFree {
  void operator()(void* memory) const { LocalFree(memory); }
};
using LocalMemory = std::unique_ptr<void, LocalMemoryFree>;

}  // namespace cofrix::fileacl::win32
