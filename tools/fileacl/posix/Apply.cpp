#include "fileacl/Apply.h"

#include <optional>
#include <string>
#include <system_error>

#include "fileacl/posix/ModeLock.h"
#include "platform/Text.h"
#include "platform/posix/PathMapping.h"

namespace cofrix::fileacl {
namespace {

enum class Trustee { AllUsers, Administrators, Unknown };

// Both spellings of each group are known: there is no language of the system to choose one.
// Account names are compared without regard to case, as Windows does.
Trustee ClassifyTrustee(const std::wstring& name) {
  std::wstring lower = platform::ToLower(name);
  if (lower == L"todos" || lower == L"everyone") return Trustee::AllUsers;
  if (lower == L"administradores" || lower == L"administrators") return Trustee::Administrators;
  return Trustee::Unknown;
}

// The program names folders in Windows form; a path starting with "/" is a host path.
std::optional<std::string> HostPath(const std::wstring& folder) {
  if (folder.front() == L'/') return platform::WideToUtf8(folder);
  return platform::posix::ToHostPath(folder);
}

ApplyResult Report(const posix::ModeResult& result, const std::wstring& folder) {
  if (result.error == 0) return {true, {}};
  std::string reason = std::generic_category().message(result.error);
  return {false, L"cannot " + platform::Utf8ToWide(result.failed) + L" " + folder + L": " +
                     platform::Utf8ToWide(reason)};
}

}  // namespace

ApplyResult ApplyRequest(const AclRequest& request) {
  Trustee trustee = ClassifyTrustee(request.trustee);
  if (trustee == Trustee::Unknown) return {false, L"unknown trustee: " + request.trustee};
  auto path = HostPath(request.folder);
  if (!path) return {false, L"no such folder: " + request.folder};
  posix::OpenedFolder folder = posix::OpenFolder(*path);
  // Changing what a link leads to would hand over a folder that the request never named.
  if (folder.isLink) {
    return {false, L"refused: " + request.folder + L" is a link, and links are never followed"};
  }
  if (folder.result.error) return Report(folder.result, request.folder);
  // Root passes every permission check, so there is nothing to grant or deny it.
  if (trustee == Trustee::Administrators) return {true, {}};
  // Permission bits cannot deny some rights and keep others: any deny locks the whole folder,
  // and any grant or removal gives it back (/FORCE can add nothing without privileges).
  if (request.action == AclAction::Deny) return Report(posix::LockFolder(folder), request.folder);
  return Report(posix::UnlockFolder(folder), request.folder);
}

}  // namespace cofrix::fileacl
