#include "platform/posix/Win32Errors.h"

#include <cerrno>

#include "platform/FileSystem.h"

namespace cofrix::platform::posix {
namespace {

constexpr uint32_t kNotSameDevice = 17;
constexpr uint32_t kDiskFull = 112;
constexpr uint32_t kInvalidParameter = 87;
constexpr uint32_t kFilenameTooLong = 206;
constexpr uint32_t kGeneralFailure = 31;

}  // namespace

uint32_t Win32ErrorOf(int errnoValue) {
  switch (errnoValue) {
    case 0:
      return error::kSuccess;
    case ENOENT:
      return error::kFileNotFound;
    case ENOTDIR:
    case ELOOP:
      return error::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return error::kAccessDenied;
    case EEXIST:
    case ENOTEMPTY:
      return error::kAlreadyExists;
    case EBUSY:
    case ETXTBSY:
      return error::kSharingViolation;
    case EXDEV:
      return kNotSameDevice;
    case ENOSPC:
    case EDQUOT:
      return kDiskFull;
    case ENAMETOOLONG:
      return kFilenameTooLong;
    case EINVAL:
      return kInvalidParameter;
    default:
      return kGeneralFailure;
  }
}

}  // namespace cofrix::platform::posix
