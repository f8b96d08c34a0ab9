#pragma once
// The program's one door to the registry. A key is named by one path: a root name, long or
// short ("HKEY_LOCAL_MACHINE" or "HKLM"), a backslash and the subkey path. Names and text
// pass through the registry's ANSI interface, so only the code page's characters survive.
// Failures are results (a default, 0 or false); nothing is shown and nothing thrown.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Registry.h"

namespace cofrix::system {

namespace regfile {
struct Change;
}  // namespace regfile

class clsRegistryAccess {
 public:
  // A value as EnumValues lists it: the text of a string or binary value (hexadecimal), the
  // number of a DWORD.
  using ListedValue = std::variant<std::wstring, int32_t>;
  // Shown each key path as ExportToReg comes to it, where a window would show it.
  using ExportOutput = std::function<void(const std::wstring& path)>;

  // files: where export and import read and write their .reg files.
  clsRegistryAccess(platform::Registry& port, platform::FileSystem& fileSystem);
  clsRegistryAccess(const clsRegistryAccess&) = delete;
  clsRegistryAccess& operator=(const clsRegistryAccess&) = delete;

  // Whether WriteDWORD and WriteBinary create a missing key; true when the object is made.
  bool CreateKeyIfDoesntExists() const { return createKeyIfDoesntExists; }
  void CreateKeyIfDoesntExists(bool offon) { createKeyIfDoesntExists = offon; }

  // Creates every missing key along the path; nonzero when the key exists afterwards.
  int32_t CreateKey(const std::wstring& sPath);
  // Deletes the key and all its descendants; returns 0 whatever happens.
  int32_t KillKey(const std::wstring& sPath);
  // A key that exists but refuses all-access rights counts as missing.
  bool KeyExists(const std::wstring& sPath);
  // Fills Key with the names of the subkeys and returns their count; -1 when the key
  // cannot be opened.
  int32_t EnumKeys(const std::wstring& sPath, std::vector<std::wstring>& Key);
  bool HaveSubkey(const std::wstring& sPath);
  // sName "@" is the default value. A missing key is created whatever
  // CreateKeyIfDoesntExists says; with hkcu, a write that fails under HKEY_LOCAL_MACHINE is
  // tried once more under HKEY_CURRENT_USER.
  int32_t WriteString(const std::wstring& sPath, const std::wstring& sName,
                      const std::wstring& sValue, bool hkcu = false);
  // The default value is read by the empty name. A value over 1023 characters reads as
  // missing. With hkcu, a read that fails under HKEY_LOCAL_MACHINE is tried under
  // HKEY_CURRENT_USER.
  std::wstring ReadString(const std::wstring& sPath, const std::wstring& sName,
                          const std::wstring& sDefault, bool hkcu = false, bool AllAcess = false);
  int32_t WriteDWORD(const std::wstring& sPath, const std::wstring& sName, int32_t lValue);
  int32_t ReadDWORD(const std::wstring& sPath, const std::wstring& sName, int32_t lDefault);
  // sValue is hexadecimal text (StrToBin). sName "@" is a value of that name.
  int32_t WriteBinary(const std::wstring& sPath, const std::wstring& sName,
                      const std::wstring& sValue);
  // Two upper-case digits a byte, separated by blanks; sDefault when there is no such value.
  std::wstring ReadBinary(const std::wstring& sPath, const std::wstring& sName,
                          const std::wstring& sDefault);
  // Nonzero when the key could be opened, whether or not the value was there.
  int32_t KillValue(const std::wstring& sPath, const std::wstring& sName);
  bool ValueExists(const std::wstring& sPath, const std::wstring& sName);
  // Fills the arrays with the values of that type (-1: every type), names trimmed, and
  // returns their count; -1 when the key cannot be opened. A type other than string,
  // binary or DWORD is listed with empty text.
  int32_t EnumValues(const std::wstring& sPath, std::vector<std::wstring>& sName,
                     std::vector<ListedValue>& sValue, int32_t OnlyType = -1);
  // Writes the key (and, with IncludeSubkeys, its tree) to a new REGEDIT4 file: 1 on
  // success, 0 when the file exists already, the key cannot be read or the file cannot be
  // written. Nothing is written unless the whole tree was read.
  int32_t ExportToReg(const std::wstring& sPath, const std::wstring& sRegFile,
                      bool IncludeSubkeys, const ExportOutput& Output = {});
  // Applies a REGEDIT4 file: 1 on success; 0, with nothing changed, when the file is missing,
  // does not begin with "REGEDIT4" or holds a line that cannot be read, and 0 after the
  // whole file when some write failed. Leaves CreateKeyIfDoesntExists true.
  int32_t ImportFromReg(const std::wstring& sRegFile);
  static std::string StrToBin(const std::wstring& sBin);
  static std::wstring BinToStr(std::string_view sStr);
  static bool isBinValid(const std::wstring& sBin);

 private:
  struct ParsedPath {
    platform::RegHandle lRootKey = 0;
    std::wstring sSubKey;
  };

  // An open key, closed when the object goes.
  class KeyHandle {
   public:
    explicit KeyHandle(platform::Registry& port) : registry(port) {}
    ~KeyHandle();
    KeyHandle(const KeyHandle&) = delete;
    KeyHandle& operator=(const KeyHandle&) = delete;

    uint32_t Open(platform::RegHandle root, const std::wstring& subKey, uint32_t access);
    uint32_t Open(const ParsedPath& path, uint32_t access);
    uint32_t Create(const ParsedPath& path);
    platform::RegHandle get() const { return handle; }
    void Close();

   private:
    platform::Registry& registry;
    platform::RegHandle handle = 0;
  };

  // An unknown root name gives the handle 0, on which every registry call fails.
  static ParsedPath ParsePath(const std::wstring& path);

  struct NamedValue {
    std::string name;
    platform::RegValue value;
  };

  bool KeyExists(const ParsedPath& path);
  // Every value of the key in enumeration order; nothing when the key cannot be opened.
  std::optional<std::vector<NamedValue>> ListValues(const ParsedPath& path);
  // The same values handed over one at a time, without holding them; false when the key
  // cannot be opened.
  bool ForEachValue(const ParsedPath& path, const std::function<void(const NamedValue&)>& use);
  // Appends the key's lines, and its subkeys' with IncludeSubkeys, to file in the ANSI code
  // page; false when a key of the tree cannot be read or named on one line.
  bool ExportKey(const std::wstring& path, std::string& file, bool IncludeSubkeys,
                 const ExportOutput& Output);
  // Applies one change of a file; values go through the handle of the key line above them.
  // False when a write the change asks for fails.
  bool Apply(const regfile::Change& change, KeyHandle& key);
  bool SetValue(const KeyHandle& key, const std::string& name, const platform::RegValue& value);
  static std::string DwordBytes(int32_t number);
  // What a 4-byte buffer receives from a value of at most 4 bytes; the bytes it lacks are 0.
  static int32_t DwordOf(const std::string& bytes);
  // The text of a string value: up to its terminating NUL, or all of it without one.
  static std::wstring StringText(const std::string& bytes);
  bool TryWriteString(const ParsedPath& path, const std::string& name, const std::string& data);
  std::optional<std::wstring> TryReadString(const ParsedPath& path, const std::string& name,
                                            uint32_t access);
  void DeleteKeyTree(platform::RegHandle lRootKey, std::wstring sSubKey);
  void DeleteSubkeys(platform::RegHandle lRootKey, const std::wstring& path);

  platform::Registry& registry;
  platform::FileSystem& files;
  bool createKeyIfDoesntExists = true;
};

}  // namespace cofrix::system
