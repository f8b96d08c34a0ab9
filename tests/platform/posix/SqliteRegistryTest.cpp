#include "platform/posix/SqliteRegistry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/posix/SqliteRegistryHive.h"
#include "support/TempFolder.h"
#include "support/posix/BoundedWaits.h"

namespace cofrix::platform::posix {
namespace {

constexpr uint32_t kOk = error::kSuccess;

RegValue Text(const std::string& text) { return {regtype::kString, text + '\0'}; }

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class SqliteRegistryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (RegHandle key : opened) store->CloseKey(key);
  }

  // A key made with every key on the way; closed after the test.
  RegHandle Create(RegHandle root, const std::string& path) {
    RegHandle key = 0;
    EXPECT_EQ(store->CreateKey(root, path, &key), kOk) << path;
    opened.push_back(key);
    return key;
  }

  uint32_t Open(RegHandle root, const std::string& path, RegHandle* key,
                uint32_t access = regaccess::kAllAccess) {
    uint32_t result = store->OpenKey(root, path, access, key);
    if (result == kOk) opened.push_back(*key);
    return result;
  }

  std::vector<std::string> Subkeys(RegHandle key) {
    std::vector<std::string> names;
    std::string name;
    for (uint32_t index = 0; store->EnumKey(key, index, &name) == kOk; ++index) {
      names.push_back(name);
    }
    return names;
  }

  std::vector<std::string> ValueNames(RegHandle key) {
    std::vector<std::string> names;
    std::string name;
    RegValue value;
    for (uint32_t index = 0; store->EnumValue(key, index, &name, &value) == kOk; ++index) {
      names.push_back(name);
    }
    return names;
  }

  test::TempFolder folder;
  std::string location = (folder.path() / "registry").string();
  std::unique_ptr<SqliteRegistry> store = std::make_unique<SqliteRegistry>(location);
  std::vector<RegHandle> opened;
};

TEST_F(SqliteRegistryTest, KeyNamesIgnoreCaseAndKeepTheirFirstSpelling) {
  Create(hkey::kLocalMachine, "Software\\Configura\xE7\xE3o");
  Create(hkey::kLocalMachine, "SOFTWARE\\CONFIGURA\xC7\xC3O\\Sub");
  RegHandle key = 0;
  EXPECT_EQ(Open(hkey::kLocalMachine, "software\\configura\xE7\xE3o\\SUB", &key), kOk);
  EXPECT_EQ(Subkeys(hkey::kLocalMachine), std::vector<std::string>{"Software"});
  RegHandle software = 0;
  ASSERT_EQ(Open(hkey::kLocalMachine, "software", &software), kOk);
  EXPECT_EQ(Subkeys(software), std::vector<std::string>{"Configura\xE7\xE3o"});
}

// Names reach the database as parameters, never as SQL.
TEST_F(SqliteRegistryTest, NamesAreTakenLiterally) {
  RegHandle root = Create(hkey::kCurrentUser, "Software");
  for (const std::string name : {"x'); DROP TABLE keys; --", "%", "_", "a\"b", " padded "}) {
    SCOPED_TRACE(name);
    RegHandle key = Create(root, name);
    ASSERT_EQ(store->SetValue(key, name, Text(name)), kOk);
    RegValue value;
    EXPECT_EQ(store->QueryValue(key, name, &value), kOk);
    EXPECT_EQ(value.data, name + '\0');
  }
  EXPECT_EQ(Subkeys(root).size(), 5u);
  RegHandle key = 0;
  EXPECT_EQ(Open(root, "a", &key), error::kFileNotFound);
}

TEST_F(SqliteRegistryTest, ValueNamesIgnoreCaseAndKeepTheirPlace) {
  RegHandle key = Create(hkey::kCurrentUser, "Software\\Cofrix");
  ASSERT_EQ(store->SetValue(key, "Data", Text("one")), kOk);
  ASSERT_EQ(store->SetValue(key, "Index", Text("3")), kOk);
  ASSERT_EQ(store->SetValue(key, "DATA", {regtype::kDword, std::string("\x01\0\0\0", 4)}), kOk);

  std::string name;
  RegValue value;
  ASSERT_EQ(store->EnumValue(key, 0, &name, &value), kOk);
  EXPECT_EQ(name, "Data");
  EXPECT_EQ(value.type, regtype::kDword);
  EXPECT_EQ(value.data, std::string("\x01\0\0\0", 4));
  EXPECT_EQ(store->EnumValue(key, 2, &name, &value), error::kNoMoreItems);
}

TEST_F(SqliteRegistryTest, SubkeysComeSortedByTheirUpperCaseNames) {
  RegHandle key = Create(hkey::kLocalMachine, "Software\\Sorted");
  for (const char* name : {"beta", "\xE1gil", "_under", "Zeta", "Alfa", "10", "9"}) {
    Create(key, name);
  }
  // '_' lies between the upper and the lower case letters; Windows compares upper case.
  EXPECT_EQ(Subkeys(key),
            (std::vector<std::string>{"10", "9", "Alfa", "beta", "Zeta", "_under", "\xE1gil"}));
}

TEST_F(SqliteRegistryTest, ValuesComeInTheOrderFirstWritten) {
  RegHandle key = Create(hkey::kCurrentUser, "Software\\Ordered");
  for (const char* name : {"b", "a", "c"}) ASSERT_EQ(store->SetValue(key, name, Text("1")), kOk);
  ASSERT_EQ(store->SetValue(key, "a", Text("2")), kOk);
  EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"b", "a", "c"}));
  ASSERT_EQ(store->DeleteValue(key, "B"), kOk);
  ASSERT_EQ(store->SetValue(key, "b", Text("3")), kOk);
  EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_EQ(store->DeleteValue(key, "missing"), error::kFileNotFound);
}

TEST_F(SqliteRegistryTest, DataIsKeptByteForByte) {
  RegHandle key = Create(hkey::kCurrentUser, "Software\\Bytes");
  const RegValue values[] = {{regtype::kBinary, std::string("\0\xFF\0", 3)},
                             {regtype::kBinary, ""},
                             {regtype::kString, std::string("no terminator")},
                             {regtype::kMultiString, std::string("a\0b\0\0", 5)},
                             {0x1234, "odd type"}};
  for (size_t index = 0; index < std::size(values); ++index) {
    SCOPED_TRACE(index);
    ASSERT_EQ(store->SetValue(key, "v", values[index]), kOk);
    RegValue read;
    ASSERT_EQ(store->QueryValue(key, "v", &read), kOk);
    EXPECT_EQ(read.type, values[index].type);
    EXPECT_EQ(read.data, values[index].data);
  }
}

TEST_F(SqliteRegistryTest, HivesPersistAndStaySeparate) {
  ASSERT_EQ(store->SetValue(Create(hkey::kLocalMachine, "Software\\P"), "n", Text("machine")), kOk);
  ASSERT_EQ(store->SetValue(Create(hkey::kCurrentUser, "Software\\P"), "n", Text("user")), kOk);
  for (RegHandle key : opened) store->CloseKey(key);
  opened.clear();
  store = std::make_unique<SqliteRegistry>(location);

  const std::pair<RegHandle, std::string> expected[] = {{hkey::kLocalMachine, "machine"},
                                                        {hkey::kCurrentUser, "user"}};
  for (const auto& [root, text] : expected) {
    RegHandle key = 0;
    RegValue value;
    ASSERT_EQ(Open(root, "Software\\P", &key), kOk);
    ASSERT_EQ(store->QueryValue(key, "n", &value), kOk);
    EXPECT_EQ(value.data, text + '\0');
  }
  RegHandle key = 0;
  EXPECT_EQ(Open(hkey::kUsers, "Software", &key), error::kFileNotFound);
  EXPECT_EQ(Open(hkey::kCurrentConfig, "Software", &key), error::kFileNotFound);
}

TEST_F(SqliteRegistryTest, KeyDeletedBehindAHandleFailsOnUse) {
  RegHandle doomed = Create(hkey::kCurrentUser, "Software\\Doomed");
  ASSERT_EQ(store->SetValue(doomed, "n", Text("v")), kOk);
  SqliteRegistry otherProcess(location);
  ASSERT_EQ(otherProcess.DeleteKey(hkey::kCurrentUser, "Software\\Doomed"), kOk);
  RegHandle key = 0;
  EXPECT_EQ(Open(hkey::kCurrentUser, "Software\\Doomed", &key), error::kFileNotFound);
  // A key made again under the same name is another key.
  Create(hkey::kCurrentUser, "Software\\Doomed");

  RegValue value;
  std::string name;
  EXPECT_EQ(store->QueryValue(doomed, "n", &value), regerror::kKeyDeleted);
  EXPECT_EQ(store->SetValue(doomed, "n", Text("again")), regerror::kKeyDeleted);
  EXPECT_EQ(store->DeleteValue(doomed, "n"), regerror::kKeyDeleted);
  EXPECT_EQ(store->EnumKey(doomed, 0, &name), regerror::kKeyDeleted);
  EXPECT_EQ(store->EnumValue(doomed, 0, &name, &value), regerror::kKeyDeleted);
  EXPECT_EQ(store->CreateKey(doomed, "child", &key), regerror::kKeyDeleted);
  EXPECT_EQ(Open(doomed, "", &key), regerror::kKeyDeleted);
  EXPECT_EQ(store->DeleteKey(doomed, ""), regerror::kKeyDeleted);
  EXPECT_EQ(store->CloseKey(doomed), kOk);
  opened.erase(opened.begin());
}

TEST_F(SqliteRegistryTest, DeleteKeyTakesOnlyKeysWithoutSubkeys) {
  RegHandle parent = Create(hkey::kLocalMachine, "Software\\Parent");
  Create(parent, "Child");
  EXPECT_EQ(store->DeleteKey(hkey::kLocalMachine, "Software\\Parent"), error::kAccessDenied);
  EXPECT_EQ(store->DeleteKey(hkey::kLocalMachine, "Software\\Nothing"), error::kFileNotFound);
  EXPECT_EQ(store->DeleteKey(hkey::kLocalMachine, ""), error::kAccessDenied);
  EXPECT_EQ(store->DeleteKey(parent, "child"), kOk);
  // An empty name deletes the key the handle stands for.
  EXPECT_EQ(store->DeleteKey(parent, ""), kOk);
  RegHandle key = 0;
  EXPECT_EQ(Open(hkey::kLocalMachine, "Software\\Parent", &key), error::kFileNotFound);
}

TEST_F(SqliteRegistryTest, HandlesAndPathsBehaveAsOnWindows) {
  RegHandle key = 0;
  EXPECT_EQ(store->OpenKey(0, "Software", regaccess::kRead, &key), error::kInvalidHandle);
  EXPECT_EQ(store->OpenKey(12345, "Software", regaccess::kRead, &key), error::kInvalidHandle);
  EXPECT_EQ(store->CreateKey(hkey::kPerformanceData, "x", &key), error::kInvalidHandle);
  EXPECT_EQ(store->CreateKey(hkey::kDynData, "x", &key), error::kInvalidHandle);
  EXPECT_EQ(store->CloseKey(12345), error::kInvalidHandle);

  EXPECT_EQ(store->OpenKey(hkey::kCurrentUser, "", regaccess::kRead, &key), kOk);
  EXPECT_EQ(key, hkey::kCurrentUser);
  EXPECT_EQ(store->CreateKey(hkey::kCurrentUser, "\\Software", &key), regerror::kBadPathName);
  Create(hkey::kCurrentUser, "Software\\\\Doubled\\");
  EXPECT_EQ(Open(hkey::kCurrentUser, "Software\\Doubled", &key), kOk);
}

TEST_F(SqliteRegistryTest, HandlesHoldTheRightsTheyWereOpenedWith) {
  Create(hkey::kCurrentUser, "Software\\Rights");
  RegHandle reader = 0;
  RegHandle writer = 0;
  ASSERT_EQ(Open(hkey::kCurrentUser, "Software\\Rights", &reader, regaccess::kRead), kOk);
  ASSERT_EQ(Open(hkey::kCurrentUser, "Software\\Rights", &writer, regaccess::kWrite), kOk);
  RegValue value;
  std::string name;
  EXPECT_EQ(store->SetValue(reader, "n", Text("v")), error::kAccessDenied);
  EXPECT_EQ(store->DeleteValue(reader, "n"), error::kAccessDenied);
  EXPECT_EQ(store->SetValue(writer, "n", Text("v")), kOk);
  EXPECT_EQ(store->QueryValue(writer, "n", &value), error::kAccessDenied);
  EXPECT_EQ(store->EnumKey(writer, 0, &name), error::kAccessDenied);
  EXPECT_EQ(store->QueryValue(reader, "n", &value), kOk);
}

TEST_F(SqliteRegistryTest, ClassesRootIsSoftwareClassesOfTheMachine) {
  RegHandle key = 0;
  EXPECT_EQ(Open(hkey::kClassesRoot, "CLSID", &key), error::kFileNotFound);
  std::string name;
  EXPECT_EQ(store->EnumKey(hkey::kClassesRoot, 0, &name), error::kNoMoreItems);

  RegHandle icon = Create(hkey::kClassesRoot, "CLSID\\{X}\\DefaultIcon");
  ASSERT_EQ(store->SetValue(icon, "", Text("icon3.ico")), kOk);
  RegHandle machine = 0;
  RegValue value;
  ASSERT_EQ(Open(hkey::kLocalMachine, "Software\\Classes\\CLSID\\{X}\\DefaultIcon", &machine),
            kOk);
  ASSERT_EQ(store->QueryValue(machine, "", &value), kOk);
  EXPECT_EQ(value.data, std::string("icon3.ico") + '\0');

  ASSERT_EQ(store->SetValue(hkey::kClassesRoot, "top", Text("t")), kOk);
  ASSERT_EQ(Open(hkey::kLocalMachine, "Software\\Classes", &machine), kOk);
  EXPECT_EQ(store->QueryValue(machine, "top", &value), kOk);
  EXPECT_EQ(Subkeys(hkey::kClassesRoot), std::vector<std::string>{"CLSID"});
  EXPECT_EQ(store->DeleteKey(hkey::kClassesRoot, ""), error::kAccessDenied);
}

TEST_F(SqliteRegistryTest, NothingIsWrittenBeforeTheFirstWrite) {
  RegHandle key = 0;
  RegValue value;
  std::string name;
  EXPECT_EQ(Open(hkey::kLocalMachine, "Software", &key), error::kFileNotFound);
  EXPECT_EQ(store->QueryValue(hkey::kLocalMachine, "n", &value), error::kFileNotFound);
  EXPECT_EQ(store->EnumKey(hkey::kLocalMachine, 0, &name), error::kNoMoreItems);
  EXPECT_EQ(store->DeleteKey(hkey::kLocalMachine, "Software"), error::kFileNotFound);
  EXPECT_EQ(store->DeleteValue(hkey::kLocalMachine, "n"), error::kFileNotFound);
  EXPECT_FALSE(std::filesystem::exists(location));

  Create(hkey::kLocalMachine, "Software");
  EXPECT_TRUE(std::filesystem::exists(location));
}

// A hive holds the password verifier: nobody but its owner may read it, nor the journal that
// SQLite keeps beside it while a change is written, whatever the umask.
TEST_F(SqliteRegistryTest, HivesAndTheirJournalsAreTheOwnersAlone) {
  const mode_t umaskBefore = umask(022);
  RegistryHive hive(location, "HKEY_LOCAL_MACHINE.db");
  const auto addKey = [&](const char* name) {
    return [&hive, name] {
      hive.AddSubkey(RegistryHive::kRootId, name);
      return kOk;
    };
  };
  EXPECT_EQ(hive.Write(addKey("Software")), kOk);
  mode_t journal = 0;
  EXPECT_EQ(hive.Write([&] {
    addKey("System")();
    journal = ModeOf(location + "/HKEY_LOCAL_MACHINE.db-journal");
    return kOk;
  }), kOk);
  umask(umaskBefore);
  EXPECT_EQ(ModeOf(location + "/HKEY_LOCAL_MACHINE.db"), 0600u);
  EXPECT_EQ(journal, 0600u);
  EXPECT_EQ(ModeOf(location), 0700u);
}

// A hive that others can read (made by an older build) is closed to them when it is next
// written; reading it changes nothing.
TEST_F(SqliteRegistryTest, AHiveOthersCanReadIsClosedToThemWhenWritten) {
  Create(hkey::kCurrentUser, "Software");
  for (RegHandle key : opened) store->CloseKey(key);
  opened.clear();
  const std::string file = location + "/HKEY_CURRENT_USER.db";
  ASSERT_EQ(chmod(file.c_str(), 0644), 0);
  store = std::make_unique<SqliteRegistry>(location);

  RegHandle key = 0;
  ASSERT_EQ(Open(hkey::kCurrentUser, "Software", &key), kOk);
  EXPECT_EQ(ModeOf(file), 0644u);
  EXPECT_EQ(store->SetValue(key, "Data", Text("v")), kOk);
  EXPECT_EQ(ModeOf(file), 0600u);
}

// A file that is no readable database must not read as an empty hive, which would invite
// writing a new one over it; the other hives go on as usual.
TEST_F(SqliteRegistryTest, ADamagedHiveIsNamedAndNeitherReadNorWritten) {
  Create(hkey::kCurrentUser, "Software");
  std::filesystem::create_directories(location);
  const std::string damaged = location + "/HKEY_LOCAL_MACHINE.db";
  const std::string garbage(4096, 'x');
  {
    std::ofstream(damaged, std::ios::binary) << garbage;
  }
  store = std::make_unique<SqliteRegistry>(location);

  RegHandle key = 0;
  RegValue value;
  std::string name;
  EXPECT_EQ(Open(hkey::kLocalMachine, "Software", &key), regerror::kBadDatabase);
  EXPECT_EQ(store->QueryValue(hkey::kLocalMachine, "n", &value), regerror::kBadDatabase);
  EXPECT_EQ(store->EnumKey(hkey::kLocalMachine, 0, &name), regerror::kBadDatabase);
  EXPECT_EQ(store->CreateKey(hkey::kLocalMachine, "Software", &key), regerror::kBadDatabase);
  EXPECT_EQ(store->SetValue(hkey::kClassesRoot, "n", Text("v")), regerror::kBadDatabase);
  EXPECT_EQ(store->DeleteValue(hkey::kLocalMachine, "n"), regerror::kBadDatabase);
  EXPECT_EQ(store->DamagedFiles(), std::vector<std::string>{damaged});
  std::ifstream file(damaged, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), garbage);

  EXPECT_EQ(Open(hkey::kCurrentUser, "Software", &key), kOk);
  EXPECT_EQ(store->SetValue(key, "n", Text("v")), kOk);
}

// An empty file is an empty database, as SQLite reads it: a hive with nothing in it yet.
TEST_F(SqliteRegistryTest, AnEmptyHiveFileIsNoDamage) {
  std::filesystem::create_directories(location);
  std::ofstream(location + "/HKEY_LOCAL_MACHINE.db");
  EXPECT_TRUE(store->DamagedFiles().empty());
  RegHandle key = Create(hkey::kLocalMachine, "Software");
  EXPECT_EQ(store->SetValue(key, "n", Text("v")), kOk);
}

// Several processes write to the same hive at once, the way two requests from the shell
// run side by side; every change must survive.
TEST_F(SqliteRegistryTest, ProcessesWritingAtOnceLoseNothing) {
  constexpr int kWriters = 3;
  constexpr int kKeysEach = 15;
  std::vector<pid_t> children;
  for (int writer = 0; writer < kWriters; ++writer) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      SqliteRegistry own(location);
      int failures = 0;
      for (int index = 0; index < kKeysEach; ++index) {
        auto name = std::to_string(writer) + "-" + std::to_string(index);
        RegHandle key = 0;
        failures += own.CreateKey(hkey::kLocalMachine, "Software\\Shared\\" + name, &key) != kOk;
        failures += own.SetValue(key, "n", Text(name)) != kOk;
        own.CloseKey(key);
        failures += own.CreateKey(hkey::kLocalMachine, "Software\\Shared", &key) != kOk;
        failures += own.SetValue(key, name, Text(name)) != kOk;
        own.CloseKey(key);
      }
      _exit(failures == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    const std::optional<int> status = test::WaitForChild(child);
    ASSERT_TRUE(status) << "a writer did not end within " << test::kWaitLimit.count() << " ms";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  }
  RegHandle shared = 0;
  ASSERT_EQ(Open(hkey::kLocalMachine, "Software\\Shared", &shared), kOk);
  EXPECT_EQ(Subkeys(shared).size(), size_t{kWriters * kKeysEach});
  EXPECT_EQ(ValueNames(shared).size(), size_t{kWriters * kKeysEach});
}

}  // namespace
}  // namespace cofrix::platform::posix
