#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/FileSystem.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/SqliteRegistry.h"
#include "support/TempFolder.h"
#include "system/RegistryAccess.h"

namespace cofrix::platform::posix {
namespace {

constexpr uint32_t kOk = error::kSuccess;

RegValue Text(const std::string& text) { return {regtype::kString, text + '\0'}; }

struct ReadOnlyCase {
  const char* what;
  // The whole folder rather than the machine hive's file alone.
  bool folder;
};

// A hive this user cannot write, the way HKEY_LOCAL_MACHINE is for a user who is not an
// administrator. Root passes every permission check, so this means something only for an
// ordinary user.
class ReadOnlyHiveTest : public ::testing::TestWithParam<ReadOnlyCase> {
 protected:
  void SetUp() override {
    if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files; run as an ordinary user";
    {
      SqliteRegistry setup(location);
      RegHandle key = 0;
      ASSERT_EQ(setup.CreateKey(hkey::kLocalMachine, "Software\\Cofrix", &key), kOk);
      ASSERT_EQ(setup.SetValue(key, "Data", Text("stored")), kOk);
      setup.CloseKey(key);
      ASSERT_EQ(setup.CreateKey(hkey::kCurrentUser, "Software", &key), kOk);
      setup.CloseKey(key);
    }
    auto target = GetParam().folder ? std::filesystem::path(location)
                                    : std::filesystem::path(location) / "HKEY_LOCAL_MACHINE.db";
    ASSERT_EQ(chmod(target.c_str(), GetParam().folder ? 0555 : 0444), 0);
  }

  test::TempFolder temp;
  std::string location = (temp.path() / "registry").string();
};

TEST_P(ReadOnlyHiveTest, ReadsWorkAndWritesAreRefused) {
  SqliteRegistry store(location);
  RegHandle key = 0;
  RegValue value;
  std::string name;
  ASSERT_EQ(store.OpenKey(hkey::kLocalMachine, "Software\\Cofrix", regaccess::kRead, &key), kOk);
  EXPECT_EQ(store.QueryValue(key, "Data", &value), kOk);
  EXPECT_EQ(value.data, Text("stored").data);
  EXPECT_EQ(store.EnumKey(hkey::kLocalMachine, 0, &name), kOk);
  EXPECT_EQ(store.SetValue(key, "Data", Text("changed")), error::kAccessDenied);
  store.CloseKey(key);

  RegHandle refused = 0;
  EXPECT_EQ(store.OpenKey(hkey::kLocalMachine, "Software\\Cofrix", regaccess::kAllAccess, &refused),
            error::kAccessDenied);
  EXPECT_EQ(store.OpenKey(hkey::kLocalMachine, "Software\\Cofrix", regaccess::kWrite, &refused),
            error::kAccessDenied);
  EXPECT_EQ(store.CreateKey(hkey::kLocalMachine, "Software\\New", &refused), error::kAccessDenied);
  EXPECT_EQ(store.SetValue(hkey::kLocalMachine, "n", Text("v")), error::kAccessDenied);
  EXPECT_EQ(store.DeleteKey(hkey::kLocalMachine, "Software\\Cofrix"), error::kAccessDenied);

  // An existing key still opens "as far as allowed", which is reading only.
  ASSERT_EQ(store.CreateKey(hkey::kLocalMachine, "Software\\Cofrix", &key), kOk);
  EXPECT_EQ(store.DeleteValue(key, "Data"), error::kAccessDenied);
  EXPECT_EQ(store.QueryValue(key, "Data", &value), kOk);
  EXPECT_EQ(value.data, Text("stored").data);
  store.CloseKey(key);
}

INSTANTIATE_TEST_SUITE_P(Hives, ReadOnlyHiveTest,
                         ::testing::Values(ReadOnlyCase{"file", false},
                                           ReadOnlyCase{"folder", true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.what); });

// The program's road for a user who is not an administrator: the machine refuses, the
// user's own hive takes the value when the caller asks for that.
TEST(ReadOnlyMachineHive, WriteStringFallsBackToTheUserHive) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files; run as an ordinary user";
  test::TempFolder temp;
  std::string location = (temp.path() / "registry").string();
  {
    SqliteRegistry setup(location);
    ASSERT_EQ(setup.SetValue(hkey::kLocalMachine, "seed", Text("x")), kOk);
  }
  ASSERT_EQ(chmod((temp.path() / "registry" / "HKEY_LOCAL_MACHINE.db").c_str(), 0444), 0);

  SqliteRegistry store(location);
  PosixFileSystem files;
  system::clsRegistryAccess registry(store, files);
  EXPECT_EQ(registry.WriteString(L"HKLM\\Software\\Cofrix", L"Data", L"v"), 0);
  EXPECT_NE(registry.WriteString(L"HKLM\\Software\\Cofrix", L"Data", L"v", true), 0);
  EXPECT_EQ(registry.ReadString(L"HKCU\\Software\\Cofrix", L"Data", L"none"), L"v");
  EXPECT_EQ(registry.ReadString(L"HKLM\\Software\\Cofrix", L"Data", L"none", true), L"v");
  EXPECT_FALSE(registry.ValueExists(L"HKLM\\Software\\Cofrix", L"Data"));
}

}  // namespace
}  // namespace cofrix::platform::posix
