#include "system/RegistryAccess.h"

#include <string_view>

#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "system/HexText.h"
#include "system/RootNames.h"

namespace cofrix::system {
namespace {

using platform::RegHandle;
namespace hkey = platform::hkey;
namespace regaccess = platform::regaccess;

// The buffer a string value is read into; its size counts the terminating NUL.
constexpr size_t kStringBuffer = 1024;

}  // namespace

std::wstring clsRegistryAccess::StringText(const std::string& bytes) {
  return platform::AnsiToWide(std::string_view(bytes).substr(0, bytes.find('\0')));
}

std::string clsRegistryAccess::DwordBytes(int32_t number) {
  auto bits = static_cast<uint32_t>(number);
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(bits >> shift));
  return bytes;
}

int32_t clsRegistryAccess::DwordOf(const std::string& bytes) {
  uint32_t bits = 0;
  for (size_t index = 0; index < bytes.size(); ++index) {
    bits |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[index])) << (8 * index);
  }
  return static_cast<int32_t>(bits);
}

clsRegistryAccess::KeyHandle::~KeyHandle() { Close(); }

void clsRegistryAccess::KeyHandle::Close() {
  if (handle) registry.CloseKey(handle);
  handle = 0;
}

uint32_t clsRegistryAccess::KeyHandle::Open(RegHandle root, const std::wstring& subKey,
                                            uint32_t access) {
  Close();
  return registry.OpenKey(root, platform::WideToAnsi(subKey), access, &handle);
}

uint32_t clsRegistryAccess::KeyHandle::Open(const ParsedPath& path, uint32_t access) {
  return Open(path.lRootKey, path.sSubKey, access);
}

uint32_t clsRegistryAccess::KeyHandle::Create(const ParsedPath& path) {
  Close();
  return registry.CreateKey(path.lRootKey, platform::WideToAnsi(path.sSubKey), &handle);
}

clsRegistryAccess::clsRegistryAccess(platform::Registry& port, platform::FileSystem& fileSystem)
    : registry(port), files(fileSystem) {}

clsRegistryAccess::ParsedPath clsRegistryAccess::ParsePath(const std::wstring& path) {
  std::wstring shortened = path;
  for (const auto& root : kRootNames) {
    shortened = ReplaceIgnoringCase(shortened, root.longName, root.shortName);
  }
  ParsedPath parsed;
  size_t backslash = shortened.find(L'\\');
  std::wstring rootName = platform::ToUpper(
      backslash == std::wstring::npos ? shortened : shortened.substr(0, 4));
  if (backslash != std::wstring::npos) parsed.sSubKey = shortened.substr(backslash + 1);
  for (const auto& root : kRootNames) {
    if (rootName == root.shortName) parsed.lRootKey = root.key;
  }
  return parsed;
}

bool clsRegistryAccess::KeyExists(const ParsedPath& path) {
  KeyHandle key(registry);
  return key.Open(path, regaccess::kAllAccess) == platform::error::kSuccess;
}

int32_t clsRegistryAccess::CreateKey(const std::wstring& sPath) {
  KeyHandle key(registry);
  return key.Create(ParsePath(sPath)) == platform::error::kSuccess ? 1 : 0;
}

int32_t clsRegistryAccess::KillKey(const std::wstring& sPath) {
  ParsedPath path = ParsePath(sPath);
  DeleteKeyTree(path.lRootKey, path.sSubKey);
  return 0;
}

void clsRegistryAccess::DeleteKeyTree(RegHandle lRootKey, std::wstring sSubKey) {
  if (!sSubKey.empty() && sSubKey.back() == L'\\') sSubKey.pop_back();
  // A bare root name would otherwise empty the whole root.
  if (sSubKey.empty()) return;
  DeleteSubkeys(lRootKey, sSubKey);
  size_t last = sSubKey.rfind(L'\\');
  if (last == std::wstring::npos) {
    registry.DeleteKey(lRootKey, platform::WideToAnsi(sSubKey));
    return;
  }
  KeyHandle parent(registry);
  if (parent.Open(lRootKey, sSubKey.substr(0, last), regaccess::kAllAccess) !=
      platform::error::kSuccess) {
    return;
  }
  registry.DeleteKey(parent.get(), platform::WideToAnsi(sSubKey.substr(last + 1)));
}

void clsRegistryAccess::DeleteSubkeys(RegHandle lRootKey, const std::wstring& path) {
  KeyHandle key(registry);
  if (key.Open(lRootKey, path, regaccess::kAllAccess) != platform::error::kSuccess) return;
  // All names first: deleting while enumerating would shift the indices.
  std::vector<std::string> children;
  std::string name;
  for (uint32_t index = 0; registry.EnumKey(key.get(), index, &name) == platform::error::kSuccess;
       ++index) {
    children.push_back(name);
  }
  for (const auto& child : children) {
    DeleteSubkeys(lRootKey, path + L"\\" + platform::AnsiToWide(child));
    registry.DeleteKey(key.get(), child);
  }
}

bool clsRegistryAccess::KeyExists(const std::wstring& sPath) { return KeyExists(ParsePath(sPath)); }

int32_t clsRegistryAccess::EnumKeys(const std::wstring& sPath, std::vector<std::wstring>& Key) {
  Key.clear();
  KeyHandle key(registry);
  if (key.Open(ParsePath(sPath), regaccess::kMaximumAllowed) != platform::error::kSuccess) {
    return -1;
  }
  // Any failure ends the list, not only the end of it: a key deleted meanwhile fails at
  // every index.
  std::string name;
  for (uint32_t index = 0; registry.EnumKey(key.get(), index, &name) == platform::error::kSuccess;
       ++index) {
    Key.push_back(platform::AnsiToWide(name));
  }
  return static_cast<int32_t>(Key.size());
}

bool clsRegistryAccess::HaveSubkey(const std::wstring& sPath) {
  KeyHandle key(registry);
  if (key.Open(ParsePath(sPath), regaccess::kMaximumAllowed) != platform::error::kSuccess) {
    return false;
  }
  std::string name;
  return registry.EnumKey(key.get(), 0, &name) != platform::error::kNoMoreItems;
}

int32_t clsRegistryAccess::WriteString(const std::wstring& sPath, const std::wstring& sName,
                                       const std::wstring& sValue, bool hkcu) {
  ParsedPath path = ParsePath(sPath);
  // The registry names the default value by the empty name.
  std::string name = sName == L"@" ? std::string() : platform::WideToAnsi(sName);
  // Stored with its terminating NUL, as Windows keeps a string.
  std::string data = platform::WideToAnsi(sValue) + '\0';
  if (TryWriteString(path, name, data)) return 1;
  if (!hkcu || path.lRootKey != hkey::kLocalMachine) return 0;
  path.lRootKey = hkey::kCurrentUser;
  return TryWriteString(path, name, data) ? 1 : 0;
}

bool clsRegistryAccess::TryWriteString(const ParsedPath& path, const std::string& name,
                                       const std::string& data) {
  if (!KeyExists(path)) {
    KeyHandle created(registry);
    created.Create(path);
  }
  KeyHandle key(registry);
  return key.Open(path, regaccess::kWrite) == platform::error::kSuccess &&
         registry.SetValue(key.get(), name, {platform::regtype::kString, data}) ==
             platform::error::kSuccess;
}

std::wstring clsRegistryAccess::ReadString(const std::wstring& sPath, const std::wstring& sName,
                                           const std::wstring& sDefault, bool hkcu,
                                           bool AllAcess) {
  ParsedPath path = ParsePath(sPath);
  uint32_t access = AllAcess ? regaccess::kAllAccess : regaccess::kRead;
  std::string name = platform::WideToAnsi(sName);
  if (auto text = TryReadString(path, name, access)) return *text;
  if (!hkcu || path.lRootKey != hkey::kLocalMachine) return sDefault;
  path.lRootKey = hkey::kCurrentUser;
  return TryReadString(path, name, access).value_or(sDefault);
}

std::optional<std::wstring> clsRegistryAccess::TryReadString(const ParsedPath& path,
                                                             const std::string& name,
                                                             uint32_t access) {
  KeyHandle key(registry);
  platform::RegValue value;
  if (key.Open(path, access) != platform::error::kSuccess ||
      registry.QueryValue(key.get(), name, &value) != platform::error::kSuccess ||
      value.data.size() > kStringBuffer) {
    return std::nullopt;
  }
  // The size counts the terminating NUL; whatever type the value has, its bytes are text.
  std::string_view bytes = value.data;
  return platform::AnsiToWide(bytes.substr(0, bytes.empty() ? 0 : bytes.size() - 1));
}

int32_t clsRegistryAccess::WriteDWORD(const std::wstring& sPath, const std::wstring& sName,
                                      int32_t lValue) {
  if (!KeyExists(sPath)) {
    if (!createKeyIfDoesntExists) return 0;
    CreateKey(sPath);
  }
  KeyHandle key(registry);
  if (key.Open(ParsePath(sPath), regaccess::kWrite) != platform::error::kSuccess) return 0;
  platform::RegValue value{platform::regtype::kDword, DwordBytes(lValue)};
  return registry.SetValue(key.get(), platform::WideToAnsi(sName), value) ==
                 platform::error::kSuccess
             ? 1
             : 0;
}

int32_t clsRegistryAccess::ReadDWORD(const std::wstring& sPath, const std::wstring& sName,
                                     int32_t lDefault) {
  KeyHandle key(registry);
  platform::RegValue value;
  if (key.Open(ParsePath(sPath), regaccess::kRead) != platform::error::kSuccess ||
      registry.QueryValue(key.get(), platform::WideToAnsi(sName), &value) !=
          platform::error::kSuccess ||
      value.data.size() > sizeof(int32_t)) {
    return lDefault;
  }
  return DwordOf(value.data);
}

int32_t clsRegistryAccess::WriteBinary(const std::wstring& sPath, const std::wstring& sName,
                                       const std::wstring& sValue) {
  if (!KeyExists(sPath)) {
    if (!createKeyIfDoesntExists) return 0;
    CreateKey(sPath);
  }
  KeyHandle key(registry);
  if (key.Open(ParsePath(sPath), regaccess::kWrite) != platform::error::kSuccess) return 0;
  platform::RegValue value{platform::regtype::kBinary, StrToBin(sValue)};
  return registry.SetValue(key.get(), platform::WideToAnsi(sName), value) ==
                 platform::error::kSuccess
             ? 1
             : 0;
}

std::wstring clsRegistryAccess::ReadBinary(const std::wstring& sPath, const std::wstring& sName,
                                           const std::wstring& sDefault) {
  KeyHandle key(registry);
  platform::RegValue value;
  if (key.Open(ParsePath(sPath), regaccess::kRead) != platform::error::kSuccess ||
      registry.QueryValue(key.get(), platform::WideToAnsi(sName), &value) !=
          platform::error::kSuccess) {
    return sDefault;
  }
  return TrimBlanks(BinToStr(value.data));
}

int32_t clsRegistryAccess::KillValue(const std::wstring& sPath, const std::wstring& sName) {
  KeyHandle key(registry);
  if (key.Open(ParsePath(sPath), regaccess::kMaximumAllowed) != platform::error::kSuccess) {
    return 0;
  }
  registry.DeleteValue(key.get(), platform::WideToAnsi(sName));
  return 1;
}

bool clsRegistryAccess::ValueExists(const std::wstring& sPath, const std::wstring& sName) {
  KeyHandle key(registry);
  platform::RegValue value;
  return key.Open(ParsePath(sPath), regaccess::kRead) == platform::error::kSuccess &&
         registry.QueryValue(key.get(), platform::WideToAnsi(sName), &value) ==
             platform::error::kSuccess;
}


std::optional<std::vector<clsRegistryAccess::NamedValue>> clsRegistryAccess::ListValues(
    const ParsedPath& path) {
  std::vector<NamedValue> values;
  if (!ForEachValue(path, [&](const NamedValue& value) { values.push_back(value); })) {
    return std::nullopt;
  }
  return values;
}

bool clsRegistryAccess::ForEachValue(const ParsedPath& path,
                                     const std::function<void(const NamedValue&)>& use) {
  KeyHandle key(registry);
  if (key.Open(path, regaccess::kMaximumAllowed) != platform::error::kSuccess) return false;
  NamedValue next;
  // Any failure ends the list, as it does for subkeys.
  for (uint32_t index = 0; registry.EnumValue(key.get(), index, &next.name, &next.value) ==
                           platform::error::kSuccess;
       ++index) {
    use(next);
  }
  return true;
}

int32_t clsRegistryAccess::EnumValues(const std::wstring& sPath, std::vector<std::wstring>& sName,
                                      std::vector<ListedValue>& sValue, int32_t OnlyType) {
  auto values = ListValues(ParsePath(sPath));
  if (!values) return -1;
  sName.clear();
  sValue.clear();
  for (const auto& [name, value] : *values) {
    if (OnlyType != -1 && static_cast<uint32_t>(OnlyType) != value.type) continue;
    sName.push_back(TrimBlanks(platform::AnsiToWide(name)));
    switch (value.type) {
      case platform::regtype::kBinary: sValue.emplace_back(TrimBlanks(BinToStr(value.data))); break;
      case platform::regtype::kDword:
        sValue.emplace_back(value.data.size() > sizeof(int32_t) ? 0 : DwordOf(value.data));
        break;
      case platform::regtype::kString: sValue.emplace_back(StringText(value.data)); break;
      default: sValue.emplace_back(std::wstring());
    }
  }
  return static_cast<int32_t>(sName.size());
}

std::string clsRegistryAccess::StrToBin(const std::wstring& sBin) { return HexToBytes(sBin); }

std::wstring clsRegistryAccess::BinToStr(std::string_view sStr) { return BytesToHex(sStr); }

bool clsRegistryAccess::isBinValid(const std::wstring& sBin) { return IsHexText(sBin); }

}  // namespace cofrix::system
