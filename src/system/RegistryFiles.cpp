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
  // A line break in a key's name would end its key line early.
  if (longPath.find_first_of(L"\r\n") != std::wstring::npos) return false;
  if (Output) Output(longPath);
  auto values = ListValues(ParsePath(longPath));
  if (!values) return false;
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
  bool allApplied = true;
  for (const auto& change : *changes) allApplied = Apply(change) && allApplied;
  return allApplied ? 1 : 0;
}

bool clsRegistryAccess::Apply(const regfile::Change& change) {
  using Kind = regfile::Change::Kind;
  // The default value is the one with the empty name, for writes and removals alike.
  std::wstring name = change.isDefault ? std::wstring() : change.name;
  switch (change.kind) {
    case Kind::kCreateKey: return CreateKey(change.path) != 0;
    case Kind::kDeleteKey: KillKey(change.path); return true;
    case Kind::kDeleteValue: KillValue(change.path, name); return true;
    case Kind::kBinary: return WriteBinary(change.path, name, change.text) != 0;
    case Kind::kDword: return WriteDWORD(change.path, name, change.number) != 0;
    case Kind::kString: break;
  }
  // Not WriteString, which would take a value named "@" for the default value.
  if (!TryWriteString(ParsePath(change.path), platform::WideToAnsi(name),
                      platform::WideToAnsi(change.text) + '\0')) {
    return false;
  }
  // An empty default value in a file stands for none.
  if (change.isDefault && change.text.empty()) KillValue(change.path, name);
  return true;
}

}  // namespace cofrix::system
