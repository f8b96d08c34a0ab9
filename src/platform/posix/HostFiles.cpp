#include "platform/HostFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Text.h"
#include "platform/posix/UniqueFd.h"

namespace cofrix::platform {
namespace {

bool WriteWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

std::optional<std::string> ReadHostFile(const std::wstring& path) {
  posix::UniqueFd file(open(WideToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC));
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    ssize_t count = read(file.get(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::nullopt;
    if (count == 0) return bytes;
    bytes.append(buffer, static_cast<size_t>(count));
  }
}

bool AppendToHostFile(const std::wstring& path, std::string_view bytes) {
  posix::UniqueFd file(
      open(WideToUtf8(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
  return file && WriteWhole(file.get(), bytes);
}

void WriteStandardError(const std::wstring& line) {
  WriteWhole(STDERR_FILENO, WideToUtf8(line) + "\n");
}

}  // namespace cofrix::platform
