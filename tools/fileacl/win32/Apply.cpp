#include "fileacl/Apply.h"

#include <optional>

#include "fileacl/win32/Dacl.h"
#include "fileacl/win32/FolderSecurity.h"
#include "fileacl/win32/LocalMemory.h"
#include "fileacl/win32/Privileges.h"
#include "fileacl/win32/Trustee.h"

namespace cofrix::fileacl {
namespace {

// The system's own wording of an error, on one line.
std::wstring ErrorText(DWORD error) {
  wchar_t* buffer = nullptr;
  DWORD size = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  win32::LocalMemory owned(buffer);
  std::wstring text(buffer ? buffer : L"", size);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
    text.pop_back();
  }
  for (auto& character : text) {
    if (character == L'\r' || character == L'\n') character = L' ';
  }
  return text + L" (" + std::to_wstring(error) + L")";
}

ApplyResult Failed(const std::wstring& what, DWORD error) {
  return {false, what + L": " + ErrorText(error)};
}

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_DIRECTORY || error == ERROR_INVALID_NAME;
}

}  // namespace

ApplyResult ApplyRequest(const AclRequest& request) {
  win32::ResolvedTrustee trustee = win32::ResolveTrustee(request.trustee);
  if (trustee.error != ERROR_SUCCESS) {
    return Failed(L"unknown trustee " + request.trustee, trustee.error);
  }
  std::optional<win32::BackupRestorePrivileges> privileges;
  if (request.force) privileges.emplace();

  win32::OpenedFolder folder = win32::OpenFolder(request.folder);
  // Changing what a link or junction leads to would hand over a folder the request never named.
  if (folder.isReparsePoint) {
    return {false, L"refused: " + request.folder +
                       L" is a link (a reparse point), and links are never followed"};
  }
  if (folder.error != ERROR_SUCCESS) {
    if (IsMissing(folder.error)) return Failed(L"no such folder " + request.folder, folder.error);
    return Failed(L"cannot open " + request.folder, folder.error);
  }
  win32::FolderDacl current = win32::ReadDacl(folder.handle.get());
  if (current.error != ERROR_SUCCESS) {
    return Failed(L"cannot read the access list of " + request.folder, current.error);
  }
  auto entries = win32::ChangeEntries(current.entries, request, trustee.sid);
  if (entries == current.entries) return {true, {}};
  auto acl = win32::EncodeEntries(entries);
  if (!acl) return Failed(L"cannot build the access list of " + request.folder, GetLastError());
  DWORD written = win32::WriteDacl(folder.handle.get(), *acl, current.isProtected);
  if (written != ERROR_SUCCESS) {
    return Failed(L"cannot write the access list of " + request.folder, written);
  }
  return {true, {}};
}

}  // namespace cofrix::fileacl
