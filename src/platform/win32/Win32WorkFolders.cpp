#include "platform/win32/Win32WorkFolders.h"

#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "platform/win32/PrivateFolderSecurity.h"
#include "platform/win32/UniqueHandle.h"
#include "platform/win32/WorkRootSecurity.h"

namespace cofrix::platform::win32 {
namespace {

// The installer makes the same folder (installer/Cofrix.nsi).
constexpr wchar_t kRootName[] = L"Cofrix";

std::wstring CommonRoot() {
  wchar_t common[MAX_PATH] = {};
  const HRESULT found =
      SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, common);
  if (FAILED(found) || common[0] == L'\0') return {};
  return std::wstring(common) + L"\\" + kRootName;
}

// The entry itself, a link included, shared for reading and writing but not for deletion:
// while the handle is open nobody renames or removes the folder. (A handle without access
// to the folder's contents would take no part in sharing and hold nothing.)
UniqueHandle OpenRoot(const std::wstring& path) {
  return UniqueHandle(CreateFileW(path.c_str(),
                                  FILE_LIST_DIRECTORY | READ_CONTROL | FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                  nullptr));
}

// Made with the access list of a private folder and the administrators as its owner, which
// an elevated token may name; a token that may not makes nothing.
void MakeRoot(const std::wstring& path) {
  PrivateFolderSecurity security;
  BYTE administrators[SECURITY_MAX_SID_SIZE] = {};
  DWORD size = sizeof administrators;
  if (!security.IsValid() ||
      !CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size) ||
      !SetSecurityDescriptorOwner(security.Descriptor(), administrators, FALSE)) {
    return;
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, security.Descriptor(), FALSE};
  CreateDirectoryW(path.c_str(), &attributes);
}

// This process's user, for WineUnixOwnerOnly.
std::vector<BYTE> ProcessUser() {
  HANDLE rawToken = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &rawToken)) return {};
  UniqueHandle token(rawToken);
  DWORD size = 0;
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  std::vector<BYTE> user(size);
  if (size == 0 || !GetTokenInformation(token.get(), TokenUser, user.data(), size, &size)) {
    return {};
  }
  return user;
}

bool IsFit(HANDLE root) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(root, &information) ||
      !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return false;
  }
  PSID owner = nullptr;
  ACL* dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(root, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                      &owner, nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  std::vector<BYTE> user = WineUnixOwnerOnly() ? ProcessUser() : std::vector<BYTE>();
  PSID alsoTrusted = user.empty() ? nullptr : reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
  const bool fit = KeepsToAdministrators(owner, dacl, alsoTrusted);
  LocalFree(descriptor);
  return fit;
}

// The work folder with the root it lies in, both held.
class HeldWorkFolder final : public PrivateFolder {
 public:
  HeldWorkFolder(UniqueHandle root, std::unique_ptr<PrivateFolder> folder)
      : root_(std::move(root)), folder_(std::move(folder)) {}
  const std::wstring& path() const override { return folder_->path(); }

 private:
  // Declared so that the folder is let go before its root.
  UniqueHandle root_;
  std::unique_ptr<PrivateFolder> folder_;
};

}  // namespace

std::unique_ptr<PrivateFolder> Win32WorkFolders::CreateWorkFolder() {
  const std::wstring path = root_.empty() ? CommonRoot() : root_;
  if (path.empty()) return nullptr;
  UniqueHandle root = OpenRoot(path);
  if (!root && GetLastError() == ERROR_FILE_NOT_FOUND) {
    MakeRoot(path);
    root = OpenRoot(path);
  }
  if (!root || !IsFit(root.get())) return nullptr;
  std::unique_ptr<PrivateFolder> folder = files_.CreatePrivateFolder(path);
  if (!folder) return nullptr;
  return std::make_unique<HeldWorkFolder>(std::move(root), std::move(folder));
}

}  // namespace cofrix::platform::win32
