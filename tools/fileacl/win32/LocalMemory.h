#pragma once
// Owner of memory the security calls hand out with LocalAlloc.
#include <windows.h>

#include <memory>

namespace cofrix::fileacl::win32 {

struct LocalMemoryFree {
  void operator()(void* memory) const { LocalFree(memory); }
};
using LocalMemory = std::unique_ptr<void, LocalMemoryFree>;

}  // namespace cofrix::fileacl::win32
