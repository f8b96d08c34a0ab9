#include "system/RegistryAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "support/TestRegistry.h"

namespace cofrix::system {
namespace {

using platform::RegHandle;
using platform::RegValue;
namespace hkey = platform::hkey;
namespace regaccess = platform::regaccess;
namespace regtype = platform::regtype;

// Setting values and adding subkeys.
constexpr uint32_t kChangeRights = 0x2 | 0x4;

// Forwards to a real registry, keeps count of the handles still open, and can refuse
// changes under HKEY_LOCAL_MACHINE, as Windows does for a user who is not an administrator.
class WatchedRegistry final : public platform::Registry {
 public:
  explicit WatchedRegistry(platform::Registry& watched) : real(watched) {}

  bool denyMachineChanges = false;
  int openHandles = 0;

  uint32_t OpenKey(RegHandle parent, const std::string& subKey, uint32_t access,
                   RegHandle* key) override {
    if (Denied(parent) && (access & kChangeRights)) return platform::error::kAccessDenied;
    return Counted(real.OpenKey(parent, subKey, access, key));
  }
  uint32_t CreateKey(RegHandle parent, const std::string& subKey, RegHandle* key) override {
    if (Denied(parent)) return platform::error::kAccessDenied;
    return Counted(real.CreateKey(parent, subKey, key));
  }
  uint32_t CloseKey(RegHandle key) override {
    --openHandles;
    return real.CloseKey(key);
  }
  uint32_t DeleteKey(RegHandle parent, const std::string& subKey) override {
    return real.DeleteKey(parent, subKey);
  }
  uint32_t DeleteValue(RegHandle key, const std::string& name) override {
    return real.DeleteValue(key, name);
  }
  uint32_t EnumKey(RegHandle key, uint32_t index, std::string* name) override {
    return real.EnumKey(key, index, name);
  }
  uint32_t EnumValue(RegHandle key, uint32_t index, std::string* name, RegValue* value) override {
    return real.EnumValue(key, index, name, value);
  }
  uint32_t QueryValue(RegHandle key, const std::string& name, RegValue* value) override {
    return real.QueryValue(key, name, value);
  }
  uint32_t SetValue(RegHandle key, const std::string& name, const RegValue& value) override {
    return real.SetValue(key, name, value);
  }

 private:
  bool Denied(RegHandle parent) const {
    return denyMachineChanges && parent == hkey::kLocalMachine;
  }
  uint32_t Counted(uint32_t result) {
    if (result == platform::error::kSuccess) ++openHandles;
    return result;
  }

  platform::Registry& real;
};

class RegistryAccessTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(watched.openHandles, 0) << "a key handle was left open"; }

  // A key of this test's own below a root name: Path(L"HKCU", L"a\\b").
  std::wstring Path(const std::wstring& root, const std::wstring& below = L"") const {
    return root + L"\\" + store.scope() + (below.empty() ? L"" : L"\\" + below);
  }

  // A value as the registry holds it, read through the port.
  std::optional<RegValue> Stored(RegHandle root, const std::wstring& below,
                                 const std::string& name) {
    auto& port = store.registry();
    RegHandle key = 0;
    RegValue value;
    std::string subKey = platform::WideToAnsi(store.scope() + L"\\" + below);
    if (port.OpenKey(root, subKey, regaccess::kRead, &key) != platform::error::kSuccess) {
      return std::nullopt;
    }
    uint32_t result = port.QueryValue(key, name, &value);
    port.CloseKey(key);
    if (result != platform::error::kSuccess) return std::nullopt;
    return value;
  }

  test::TestRegistry store;
  WatchedRegistry watched{store.registry()};
  clsRegistryAccess registry{watched, platform::HostPlatform().files};
};

// Answers every call with "not found" and keeps what reached it.
class RecordingRegistry final : public platform::Registry {
 public:
  struct Call {
    RegHandle parent;
    std::string subKey;
  };
  std::vector<Call> opened;
  std::vector<Call> deleted;

  uint32_t OpenKey(RegHandle parent, const std::string& subKey, uint32_t, RegHandle*) override {
    opened.push_back({parent, subKey});
    return platform::error::kFileNotFound;
  }
  uint32_t CreateKey(RegHandle, const std::string&, RegHandle*) override {
    return platform::error::kFileNotFound;
  }
  uint32_t CloseKey(RegHandle) override { return platform::error::kSuccess; }
  uint32_t DeleteKey(RegHandle parent, const std::string& subKey) override {
    deleted.push_back({parent, subKey});
    return platform::error::kFileNotFound;
  }
  uint32_t DeleteValue(RegHandle, const std::string&) override {
    return platform::error::kFileNotFound;
  }
  uint32_t EnumKey(RegHandle, uint32_t, std::string*) override {
    return platform::error::kFileNotFound;
  }
  uint32_t EnumValue(RegHandle, uint32_t, std::string*, RegValue*) override {
    return platform::error::kFileNotFound;
  }
  uint32_t QueryValue(RegHandle, const std::string&, RegValue*) override {
    return platform::error::kFileNotFound;
  }
  uint32_t SetValue(RegHandle, const std::string&, const RegValue&) override {
    return platform::error::kFileNotFound;
  }
};

struct PathCase {
  const wchar_t* path;
  RegHandle root;
  const char* subKey;
};

class ParsePathTest : public ::testing::TestWithParam<PathCase> {};

// The root handle and the subkey that reach the registry for each spelling of a path.
TEST_P(ParsePathTest, ReachesTheRegistryAs) {
  RecordingRegistry recorder;
  clsRegistryAccess registry(recorder, platform::HostPlatform().files);
  EXPECT_FALSE(registry.KeyExists(GetParam().path));
  ASSERT_EQ(recorder.opened.size(), 1u);
  EXPECT_EQ(recorder.opened[0].parent, GetParam().root);
  EXPECT_EQ(recorder.opened[0].subKey, GetParam().subKey);
}

INSTANTIATE_TEST_SUITE_P(
    RootNames, ParsePathTest,
    ::testing::Values(
        PathCase{L"HKEY_CURRENT_USER\\Software\\A", hkey::kCurrentUser, "Software\\A"},
        PathCase{L"hkey_current_user\\Software", hkey::kCurrentUser, "Software"},
        PathCase{L"HKCU\\Software", hkey::kCurrentUser, "Software"},
        PathCase{L"hkcu\\Software", hkey::kCurrentUser, "Software"},
        PathCase{L"HkEy_LoCaL_MaChInE\\x", hkey::kLocalMachine, "x"},
        PathCase{L"HKLM\\x", hkey::kLocalMachine, "x"},
        PathCase{L"hklm\\x", hkey::kLocalMachine, "x"},
        PathCase{L"HKEY_CLASSES_ROOT\\.txt", hkey::kClassesRoot, ".txt"},
        PathCase{L"hkcr\\.txt", hkey::kClassesRoot, ".txt"},
        PathCase{L"HKEY_USERS\\.DEFAULT", hkey::kUsers, ".DEFAULT"},
        PathCase{L"hkus\\x", hkey::kUsers, "x"},
        PathCase{L"HKEY_PERFORMANCE_DATA\\x", hkey::kPerformanceData, "x"},
        PathCase{L"HKPD\\x", hkey::kPerformanceData, "x"},
        PathCase{L"hkey_dyn_data\\x", hkey::kDynData, "x"},
        PathCase{L"HKDD\\x", hkey::kDynData, "x"},
        PathCase{L"HKEY_CURRENT_CONFIG\\x", hkey::kCurrentConfig, "x"},
        PathCase{L"hkcc\\x", hkey::kCurrentConfig, "x"},
        // The root part is cut to four letters, after long names are shortened.
        PathCase{L"HKLMX\\Software", hkey::kLocalMachine, "Software"},
        PathCase{L"HKEY_USERSX\\a", hkey::kUsers, "a"},
        // Without a backslash the whole path is the root name.
        PathCase{L"HKCU", hkey::kCurrentUser, ""},
        PathCase{L"hkey_local_machine", hkey::kLocalMachine, ""},
        PathCase{L"HKCU\\", hkey::kCurrentUser, ""},
        PathCase{L"HKCUX", 0, ""},
        PathCase{L"HKU\\Software", 0, "Software"},
        PathCase{L"", 0, ""},
        PathCase{L"Software\\Cofrix", 0, "Cofrix"},
        // Long names are shortened wherever they stand.
        PathCase{L"HKCU\\Software\\HKEY_USERS\\x", hkey::kCurrentUser, "Software\\HKUS\\x"},
        PathCase{L"HKCU\\a\\hkey_local_machine\\HKEY_CLASSES_ROOTS", hkey::kCurrentUser,
                 "a\\HKLM\\HKCRS"},
        PathCase{L"HKCU\\Usuário\\Configuração", hkey::kCurrentUser,
                 "Usu\xE1rio\\Configura\xE7\xE3o"}));

TEST(KillKeyOnARoot, LeavesTheRootAlone) {
  for (const wchar_t* path : {L"HKCU", L"HKEY_LOCAL_MACHINE\\", L"hkcr\\\\"}) {
    SCOPED_TRACE(testing::Message() << platform::WideToUtf8(path));
    RecordingRegistry recorder;
    clsRegistryAccess registry(recorder, platform::HostPlatform().files);
    EXPECT_EQ(registry.KillKey(path), 0);
    EXPECT_TRUE(recorder.opened.empty());
    EXPECT_TRUE(recorder.deleted.empty());
  }
}

TEST_F(RegistryAccessTest, UnknownRootFailsEveryOperation) {
  const std::wstring path = L"HKXX\\" + store.scope();
  std::vector<std::wstring> keys{L"left over"};
  EXPECT_EQ(registry.WriteString(path, L"n", L"v"), 0);
  EXPECT_EQ(registry.ReadString(path, L"n", L"default"), L"default");
  EXPECT_EQ(registry.WriteDWORD(path, L"n", 5), 0);
  EXPECT_EQ(registry.ReadDWORD(path, L"n", -7), -7);
  EXPECT_EQ(registry.CreateKey(path), 0);
  EXPECT_FALSE(registry.KeyExists(path));
  EXPECT_EQ(registry.EnumKeys(path, keys), -1);
  EXPECT_TRUE(keys.empty());
  EXPECT_FALSE(registry.HaveSubkey(path));
  EXPECT_EQ(registry.KillValue(path, L"n"), 0);
  EXPECT_FALSE(registry.ValueExists(path, L"n"));
  EXPECT_EQ(registry.KillKey(path), 0);
}

TEST_F(RegistryAccessTest, EveryFormOfARootNameReachesTheSameKey) {
  const std::pair<std::wstring, std::wstring> roots[] = {{L"HKCU", L"HKEY_CURRENT_USER"},
                                                         {L"HKLM", L"HKEY_LOCAL_MACHINE"}};
  for (const auto& [shortName, longName] : roots) {
    ASSERT_NE(registry.WriteString(Path(shortName, L"forms"), L"Nome", L"valor"), 0);
    for (const auto& form : {shortName, platform::ToLower(shortName), longName,
                             platform::ToLower(longName)}) {
      SCOPED_TRACE(testing::Message() << platform::WideToUtf8(form));
      EXPECT_EQ(registry.ReadString(Path(form, L"forms"), L"Nome", L"none"), L"valor");
    }
  }
}

TEST_F(RegistryAccessTest, LongRootNameInsideTheSubkeyIsShortened) {
  ASSERT_NE(registry.WriteString(Path(L"HKCU", L"HKEY_USERS"), L"n", L"v"), 0);
  EXPECT_TRUE(Stored(hkey::kCurrentUser, L"HKUS", "n"));
  EXPECT_FALSE(Stored(hkey::kCurrentUser, L"HKEY_USERS", "n"));
  EXPECT_EQ(registry.ReadString(Path(L"HKCU", L"hkey_users"), L"n", L"none"), L"v");
}

TEST_F(RegistryAccessTest, RootPartIsCutToFourLetters) {
  ASSERT_NE(registry.WriteString(Path(L"HKLMX", L"cut"), L"n", L"v"), 0);
  EXPECT_EQ(registry.ReadString(Path(L"HKLM", L"cut"), L"n", L"none"), L"v");
}

TEST_F(RegistryAccessTest, PathWithoutBackslashIsTheRootItself) {
  ASSERT_NE(registry.CreateKey(Path(L"HKCU")), 0);
  std::vector<std::wstring> keys;
  EXPECT_GT(registry.EnumKeys(L"HKCU", keys), 0);
  EXPECT_NE(std::find(keys.begin(), keys.end(), L"Software"), keys.end());
  EXPECT_TRUE(registry.KeyExists(L"hkcu"));
  EXPECT_TRUE(registry.HaveSubkey(L"HKEY_CURRENT_USER"));
}

TEST_F(RegistryAccessTest, AtSignNamesTheDefaultValueForWritesOnly) {
  const std::wstring path = Path(L"HKCU", L"default");
  ASSERT_NE(registry.WriteString(path, L"@", L"padrão"), 0);
  auto stored = Stored(hkey::kCurrentUser, L"default", "");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->type, regtype::kString);
  EXPECT_EQ(stored->data, std::string("padr\xE3o\0", 7));

  EXPECT_EQ(registry.ReadString(path, L"", L"none"), L"padrão");
  EXPECT_EQ(registry.ReadString(path, L"@", L"none"), L"none");
  EXPECT_NE(registry.KillValue(path, L"@"), 0);
  EXPECT_TRUE(registry.ValueExists(path, L""));
  EXPECT_NE(registry.KillValue(path, L""), 0);
  EXPECT_FALSE(registry.ValueExists(path, L""));

  ASSERT_NE(registry.WriteDWORD(path, L"@", 7), 0);
  EXPECT_TRUE(Stored(hkey::kCurrentUser, L"default", "@"));
  EXPECT_FALSE(registry.ValueExists(path, L""));
}

TEST_F(RegistryAccessTest, WriteStringCreatesKeysWhateverTheSettingWriteDwordObeysIt) {
  registry.CreateKeyIfDoesntExists(false);
  EXPECT_NE(registry.WriteString(Path(L"HKCU", L"a\\b\\c"), L"n", L"v"), 0);
  EXPECT_EQ(registry.ReadString(Path(L"HKCU", L"a\\b\\c"), L"n", L"none"), L"v");
  EXPECT_EQ(registry.WriteDWORD(Path(L"HKCU", L"d\\e"), L"n", 5), 0);
  EXPECT_FALSE(registry.KeyExists(Path(L"HKCU", L"d")));

  registry.CreateKeyIfDoesntExists(true);
  EXPECT_TRUE(registry.CreateKeyIfDoesntExists());
  EXPECT_NE(registry.WriteDWORD(Path(L"HKCU", L"d\\e"), L"n", 5), 0);
  EXPECT_EQ(registry.ReadDWORD(Path(L"HKCU", L"d\\e"), L"n", 0), 5);
}

TEST_F(RegistryAccessTest, CreateKeyMakesEveryKeyOnTheWay) {
  EXPECT_NE(registry.CreateKey(Path(L"HKCU", L"one\\two\\three")), 0);
  EXPECT_TRUE(registry.KeyExists(Path(L"HKCU", L"one\\two")));
  EXPECT_TRUE(registry.KeyExists(Path(L"HKCU", L"one\\two\\three")));
  EXPECT_NE(registry.CreateKey(Path(L"HKCU", L"one\\two\\three")), 0);
}

TEST_F(RegistryAccessTest, KillKeyRemovesTheWholeTree) {
  for (const wchar_t* below : {L"tree\\b\\c", L"tree\\b\\d", L"tree\\e", L"sibling"}) {
    ASSERT_NE(registry.WriteString(Path(L"HKCU", below), L"n", L"v"), 0);
  }
  ASSERT_NE(registry.WriteDWORD(Path(L"HKCU", L"tree"), L"n", 1), 0);

  EXPECT_EQ(registry.KillKey(Path(L"HKCU", L"tree")), 0);
  EXPECT_FALSE(registry.KeyExists(Path(L"HKCU", L"tree")));
  EXPECT_EQ(registry.ReadString(Path(L"HKCU", L"sibling"), L"n", L"none"), L"v");

  ASSERT_NE(registry.CreateKey(Path(L"HKCU", L"slash\\inner")), 0);
  EXPECT_EQ(registry.KillKey(Path(L"HKCU", L"slash\\")), 0);
  EXPECT_FALSE(registry.KeyExists(Path(L"HKCU", L"slash")));

  ASSERT_NE(registry.CreateKey(Path(L"HKCU", L"top")), 0);
  EXPECT_EQ(registry.KillKey(Path(L"HKCU", L"missing")), 0);
  EXPECT_EQ(registry.KillKey(Path(L"HKCU", L"missing\\deeper")), 0);
  EXPECT_TRUE(registry.KeyExists(Path(L"HKCU", L"top")));
  EXPECT_TRUE(registry.KeyExists(Path(L"HKCU", L"sibling")));
}

TEST_F(RegistryAccessTest, EnumKeysListsSubkeysInOrder) {
  std::vector<std::wstring> keys{L"left over"};
  EXPECT_EQ(registry.EnumKeys(Path(L"HKCU", L"none"), keys), -1);
  EXPECT_TRUE(keys.empty());
  EXPECT_FALSE(registry.HaveSubkey(Path(L"HKCU", L"none")));

  ASSERT_NE(registry.CreateKey(Path(L"HKCU", L"list")), 0);
  keys = {L"left over"};
  EXPECT_EQ(registry.EnumKeys(Path(L"HKCU", L"list"), keys), 0);
  EXPECT_TRUE(keys.empty());
  EXPECT_FALSE(registry.HaveSubkey(Path(L"HKCU", L"list")));

  for (const wchar_t* name : {L"beta", L"Alfa", L"Gama"}) {
    ASSERT_NE(registry.CreateKey(Path(L"HKCU", L"list\\") + name), 0);
  }
  EXPECT_EQ(registry.EnumKeys(Path(L"HKCU", L"list"), keys), 3);
  EXPECT_EQ(keys, (std::vector<std::wstring>{L"Alfa", L"beta", L"Gama"}));
  EXPECT_TRUE(registry.HaveSubkey(Path(L"HKCU", L"list")));
}

TEST_F(RegistryAccessTest, StringsUpTo1023CharactersRead) {
  const std::wstring path = Path(L"HKCU", L"strings");
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"", L""},
      {L"Usuário ação", L"Usuário ação"},
      {L"a\u4E2Db", L"a?b"},  // the code page has no such character
      {std::wstring(1023, L'x'), std::wstring(1023, L'x')},
      {std::wstring(1024, L'x'), L"too long"},
  };
  for (const auto& [written, read] : cases) {
    SCOPED_TRACE(testing::Message() << "length " << written.size());
    ASSERT_NE(registry.WriteString(path, L"s", written), 0);
    EXPECT_EQ(registry.ReadString(path, L"s", L"too long"), read);
  }
  EXPECT_EQ(registry.ReadString(path, L"missing", L"default"), L"default");
}

TEST_F(RegistryAccessTest, DwordsKeepTheirSign) {
  const std::wstring path = Path(L"HKCU", L"numbers");
  for (int32_t number : {0, 26, -1, -2, INT32_MAX, INT32_MIN}) {
    SCOPED_TRACE(number);
    ASSERT_NE(registry.WriteDWORD(path, L"d", number), 0);
    EXPECT_EQ(registry.ReadDWORD(path, L"d", 12345), number);
  }
  auto stored = Stored(hkey::kCurrentUser, L"numbers", "d");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->type, regtype::kDword);
  EXPECT_EQ(stored->data, std::string("\x00\x00\x00\x80", 4));
  EXPECT_EQ(registry.ReadDWORD(path, L"missing", -9), -9);
}

// Neither reader checks the type: a value's bytes are taken as they are, as far as the
// reader's buffer goes.
TEST_F(RegistryAccessTest, ReadersTakeAnyTypeThatFitsTheirBuffer) {
  const std::wstring path = Path(L"HKCU", L"types");
  ASSERT_NE(registry.WriteDWORD(path, L"d", 0x00434241), 0);
  EXPECT_EQ(registry.ReadString(path, L"d", L"none"), L"ABC");
  ASSERT_NE(registry.WriteString(path, L"three", L"abc"), 0);
  EXPECT_EQ(registry.ReadDWORD(path, L"three", -1), 0x00636261);
  ASSERT_NE(registry.WriteString(path, L"one", L"a"), 0);
  EXPECT_EQ(registry.ReadDWORD(path, L"one", -1), 0x61);
  ASSERT_NE(registry.WriteString(path, L"four", L"abcd"), 0);
  EXPECT_EQ(registry.ReadDWORD(path, L"four", -1), -1);
}

TEST_F(RegistryAccessTest, ValuesAreTestedAndKilledByName) {
  const std::wstring path = Path(L"HKCU", L"values");
  ASSERT_NE(registry.WriteString(path, L"keep", L"1"), 0);
  ASSERT_NE(registry.WriteString(path, L"drop", L"2"), 0);
  EXPECT_TRUE(registry.ValueExists(path, L"drop"));
  EXPECT_NE(registry.KillValue(path, L"drop"), 0);
  EXPECT_FALSE(registry.ValueExists(path, L"drop"));
  EXPECT_NE(registry.KillValue(path, L"drop"), 0);
  EXPECT_TRUE(registry.ValueExists(path, L"keep"));
  EXPECT_EQ(registry.KillValue(Path(L"HKCU", L"no key"), L"keep"), 0);
  EXPECT_FALSE(registry.ValueExists(Path(L"HKCU", L"no key"), L"keep"));
}

TEST_F(RegistryAccessTest, RefusedMachineWriteFallsBackToCurrentUserWhenAsked) {
  watched.denyMachineChanges = true;
  EXPECT_EQ(registry.WriteString(Path(L"HKLM", L"k"), L"n", L"mine"), 0);
  EXPECT_EQ(registry.ReadString(Path(L"HKCU", L"k"), L"n", L"none"), L"none");

  EXPECT_NE(registry.WriteString(Path(L"HKLM", L"k"), L"n", L"mine", true), 0);
  EXPECT_EQ(registry.ReadString(Path(L"HKCU", L"k"), L"n", L"none"), L"mine");
  EXPECT_FALSE(Stored(hkey::kLocalMachine, L"k", "n"));
  // The fallback belongs to HKEY_LOCAL_MACHINE alone, and WriteDWORD has none.
  EXPECT_EQ(registry.WriteDWORD(Path(L"HKLM", L"k"), L"d", 1), 0);
  EXPECT_FALSE(Stored(hkey::kCurrentUser, L"k", "d"));
}

TEST_F(RegistryAccessTest, MachineReadFallsBackToCurrentUserWhenAsked) {
  ASSERT_NE(registry.WriteString(Path(L"HKCU", L"r"), L"n", L"user"), 0);
  EXPECT_EQ(registry.ReadString(Path(L"HKLM", L"r"), L"n", L"none"), L"none");
  EXPECT_EQ(registry.ReadString(Path(L"HKLM", L"r"), L"n", L"none", true), L"user");

  ASSERT_NE(registry.WriteString(Path(L"HKLM", L"r"), L"n", L"machine"), 0);
  EXPECT_EQ(registry.ReadString(Path(L"HKLM", L"r"), L"n", L"none", true), L"machine");
}

TEST_F(RegistryAccessTest, AllAccessReadsNeedARightToChangeTheKey) {
  ASSERT_NE(registry.WriteString(Path(L"HKLM", L"guarded"), L"n", L"v"), 0);
  watched.denyMachineChanges = true;
  EXPECT_EQ(registry.ReadString(Path(L"HKLM", L"guarded"), L"n", L"none"), L"v");
  EXPECT_EQ(registry.ReadString(Path(L"HKLM", L"guarded"), L"n", L"none", false, true), L"none");
  // A key that refuses all-access rights counts as missing.
  EXPECT_FALSE(registry.KeyExists(Path(L"HKLM", L"guarded")));
}

}  // namespace
}  // namespace cofrix::system
