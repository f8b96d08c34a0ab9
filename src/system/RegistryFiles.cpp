// The export to and import from REGEDIT4 files of clsRegistryAccess.
#include "platform/Text.h"
#include "system/RegFile.h"
#include "system/RegistryAccess.h"
#include "system/RootNames.h"

namespace cofrix::system {
namespace {

// The root part in its long form, so the file names keys the way every reader knows; the
// subkeys keep their names exactly.
std::wstring WithLongRootName(const std::wstring& path) {
  size_t backslash = path.find(L'\\');
  std::wstring root = platform::ToUpper(path.substr(0, backslash));
  for (const auto& name : kRootNames) {
    if (root == name.shortName || root == name.longName) {
      return std::wstring(name.longName) +
             (backslash == std::wstring::npos ? std::wstring() : path.substr(backslash));
    }
  }
  return path;
}

}  // namespace

int32_t clsRegistryAccess::ExportToReg(const std::wstring& sPath, const std::wstring& sRegFile,
                                       bool IncludeSubkeys, const ExportOutput& Output) {
  if (files.Exists(sRegFile)) return 0;
  std::wstring file(regfile::kHeader);
  if (!ExportKey(sPath, file, IncludeSubkeys, Output)) return 0;
  return files.WriteAll(sRegFile, platform::WideToAnsi(file)) ? 1 : 0;
}

bool clsRegistryAccess::ExportKey(const std::wstring& path, std::wstring& file,
                                  bool IncludeSubkeys, const ExportOutput& Output) {
  std::wstring longPath = WithLongRootName(path);
  // A line break in a name or a text would end its line early: such a key is not exported.
  if (!regfile::FitsOnOneLine(longPath)) return false;
  if (Output) Output(longPath);
  auto values = ListValues(ParsePath(longPath));
  if (!values) return false;
  for (const auto& [name, value] : *values) {
    namespace regtype = platform::regtype;
    const bool isString = value.type == regtype::kString;
    if (!isString && value.type != regtype::kBinary && value.type != regtype::kDword) continue;
    if (!regfile::FitsOnOneLine(platform::AnsiToWide(name))) return false;
    if (isString && !regfile::FitsOnOneLine(StringText(value.data))) return false;
  }
  file += regfile::KeyLine(longPath);
  for (const auto& [name, value] : *values) {
    if (name.empty() && value.type == platform::regtype::kString) {
      file += regfile::DefaultLine(StringText(value.data));
    }
  }
  for (const auto& [name, value] : *values) {
    if (!name.empty() && value.type == platform::regtype::kString) {
      file += regfile::StringLine(platform::AnsiToWide(name), StringText(value.data));
    }
  }
  for (const auto& [name, value] : *values) {
    if (value.type == platform::regtype::kBinary) {
      file += regfile::BinaryLine(platform::AnsiToWide(name), value.data);
    }
  }
  for (const auto& [name, value] : *values) {
    if (value.type == platform::regtype::kDword) {
      int32_t number = value.data.size() > sizeof(int32_t) ? 0 : DwordOf(value.data);
      file += regfile::DwordLine(platform::AnsiToWide(name), number);
    }
  }
  file += regfile::kEndOfKey;
  if (!IncludeSubkeys) return true;
  std::vector<std::wstring> subkeys;
  if (EnumKeys(longPath, subkeys) < 0) return false;
  for (const auto& subkey : subkeys) {
    if (!ExportKey(longPath + L"\\" + subkey, file, IncludeSubkeys, Output)) return false;
  }
  return true;
}

int32_t clsRegistryAccess::ImportFromReg(const std::wstring& sRegFile) {
  createKeyIfDoesntExists = true;
  if (!files.Exists(sRegFile)) return 0;
  auto bytes = files.ReadAll(sRegFile);
  if (!bytes) return 0;
  auto changes = regfile::Parse(platform::AnsiToWide(*bytes));
  if (!changes) return 0;
  // The values below a key line are written through the one handle that line opened: the
  // outcome of WriteString, WriteDWORD and WriteBinary with missing keys created, in a
  // fifth of the registry calls.
  KeyHandle key(registry);
  bool allApplied = true;
  for (const auto& change : *changes) allApplied = Apply(change, key) && allApplied;
  return allApplied ? 1 : 0;
}

bool clsRegistryAccess::Apply(const regfile::Change& change, KeyHandle& key) {
  using Kind = regfile::Change::Kind;
  namespace regtype = platform::regtype;
  if (change.kind == Kind::kCreateKey) {
    return key.Create(ParsePath(change.path)) == platform::error::kSuccess;
  }
  if (change.kind == Kind::kDeleteKey) {
    key.Close();
    KillKey(change.path);
    return true;
  }
  // The key line above could not make its key.
  if (!key.get()) return false;
  // The default value is the one with the empty name; a value named "@" keeps its name.
  std::string name = change.isDefault ? std::string() : platform::WideToAnsi(change.name);
  switch (change.kind) {
    case Kind::kDeleteValue: registry.DeleteValue(key.get(), name); return true;
    case Kind::kBinary: return SetValue(key, name, {regtype::kBinary, StrToBin(change.text)});
    case Kind::kDword: return SetValue(key, name, {regtype::kDword, DwordBytes(change.number)});
    default: break;
  }
  // Stored with its terminating NUL, as Windows keeps a string.
  if (!SetValue(key, name, {regtype::kString, platform::WideToAnsi(change.text) + '\0'})) {
    return false;
  }
  // An empty default value in a file stands for none.
  if (change.isDefault && change.text.empty()) registry.DeleteValue(key.get(), name);
  return true;
}

bool clsRegistryAccess::SetValue(const KeyHandle& key, const std::string& name,
                                 const platform::RegValue& value) {
  return registry.SetValue(key.get(), name, value) == platform::error::kSuccess;
}

}  // namespace cofrix::system
