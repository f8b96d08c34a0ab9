#include "support/HeldFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace cofrix::test {

bool OthersCanChange(const std::filesystem::path& file) {
  const int descriptor = open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool locked = flock(descriptor, LOCK_EX | LOCK_NB) == 0;
  close(descriptor);
  return locked;
}

}  // namespace cofrix::test
