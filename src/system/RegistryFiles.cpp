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
  std::string file = platform::WideToAnsi(regfile::kHeader);
  if (!ExportKey(sPath, file, IncludeSubkeys, Output)) return 0;
  return files.WriteAll(sRegFile, file) ? 1 : 0;
}

// Each line goes into the code page as it is made: the file is never held twice, once wide
// and once converted, and the code page's characters convert alike one line at a time.
bool clsRegistryAccess::ExportKey(const std::wstring& path, std::string& file,
                                  bool IncludeSubkeys, const ExportOutput& Output) {
  std::wstring longPath = WithLongRootName(path);
  // A line break in a name or a text would end its line early: such a key is not exported.
  if (!regfile::FitsOnOneLine(longPath)) return false;
  if (Output) Output(longPath);
  // The lines of each type in enumeration order, read in one pass over the values: the
  // default string, the other strings, binary values, then DWORDs.
  std::string byType[4];
  bool fits = true;
  const bool listed = ForEachValue(ParsePath(longPath), [&](const NamedValue& named) {
    const auto& [name, value] = named;
    namespace regtype = platform::regtype;
    const bool isString = value.type == regtype::kString;
    if (!fits || (!isString && value.type != regtype::kBinary && value.type != regtype::kDword)) {
      return;
    }
    const std::wstring wideName = platform::AnsiToWide(name);
    if (!regfile::FitsOnOneLine(wideName)) {
      fits = false;
      return;
    }
    if (isString) {
      const std::wstring text = StringText(value.data);
      if (!regfile::FitsOnOneLine(text)) {
        fits = false;
      } else if (name.empty()) {
        byType[0] += platform::WideToAnsi(regfile::DefaultLine(text));
      } else {
        byType[1] += platform::WideToAnsi(regfile::StringLine(wideName, text));
      }
    } else if (value.type == regtype::kBinary) {
      byType[2] += platform::WideToAnsi(regfile::BinaryLine(wideName, value.data));
    } else {
      int32_t number = value.data.size() > sizeof(int32_t) ? 0 : DwordOf(value.data);
      byType[3] += platform::WideToAnsi(regfile::DwordLine(wideName, number));
    }
  });
  if (!listed || !fits) return false;
  file += platform::WideToAnsi(regfile::KeyLine(longPath));
  for (const std::string& lines : byType) file += lines;
  file += platform::WideToAnsi(regfile::kEndOfKey);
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
  // Read twice, and no list of its changes held: first every line is checked, so that a
  // file understood only in part changes nothing, then each change is made as it is read.
  if (!regfile::ForEachChange(*bytes, [](const regfile::Change&) {})) return 0;
  // The values below a key line are written through the one handle that line opened: the
  // outcome of WriteString, WriteDWORD and WriteBinary with missing keys created, in a
  // fifth of the registry calls.
  KeyHandle key(registry);
  bool allApplied = true;
  regfile::ForEachChange(*bytes, [&](const regfile::Change& change) {
    allApplied = Apply(change, key) && allApplied;
  });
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
