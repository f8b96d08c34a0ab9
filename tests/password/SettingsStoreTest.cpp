#include "password/SettingsStore.h"

#include <gtest/gtest.h>

#include <string>

#include "password/ModEncode.h"
#include "password/PasswordVerifier.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "support/FakeSystemInfo.h"
#include "support/ReadOnlyMachineRegistry.h"
#include "support/ScopedRegistry.h"
#include "support/TestRegistry.h"
#include "system/RegistryAccess.h"

namespace cofrix::password {
namespace {

class SettingsStore : public ::testing::Test {
 protected:
  std::wstring RawValue(const std::wstring& name) {
    return registry_.ReadString(kSettingsKey, name, L"<missing>");
  }

  test::TestRegistry backing_;
  test::ScopedRegistry scoped_{backing_.registry(), backing_.scope()};
  system::clsRegistryAccess registry_{scoped_, platform::HostPlatform().files};
};

TEST_F(SettingsStore, KeepsAVerifierThatNoCipherStepTurnsBackIntoThePassword) {
  const std::wstring password = L"Minha Senha";
  SavePassword(registry_, password);
  std::wstring loaded = LoadPassword(registry_);
  EXPECT_TRUE(VerifyPassword(L"minha senha", loaded));

  std::wstring raw = RawValue(L"Data");
  ASSERT_NE(raw, L"<missing>");
  EXPECT_EQ(raw, KeyedEncode(loaded, PasswordCipherKey()));
  for (const std::wstring& form : {password, platform::ToLower(password)}) {
    for (const std::wstring& candidate : {raw, KeyedDecode(raw, PasswordCipherKey()),
                                          KeyedEncode(raw, PasswordCipherKey())}) {
      EXPECT_EQ(candidate.find(form), std::wstring::npos);
    }
  }
}

TEST_F(SettingsStore, NoPasswordReadsAsEmpty) {
  EXPECT_EQ(LoadPassword(registry_), L"");
  SavePassword(registry_, L"");
  EXPECT_EQ(RawValue(L"Data"), L"");
  EXPECT_EQ(LoadPassword(registry_), L"");
}

TEST_F(SettingsStore, IconIndexReadsAsItsLeadingNumber) {
  EXPECT_EQ(LoadIconIndex(registry_), L"3");
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"2", L"2"},   {L" 2", L"2"},   {L"9", L"9"},         {L"0", L"0"},
      {L"Dois", L"0"}, {L"", L"0"},    {L"2.5", L"2.5"},     {L"4x", L"4"},
      {L"70000", L"70000"},
  };
  for (const auto& [stored, read] : cases) {
    SCOPED_TRACE(platform::WideToUtf8(stored));
    SaveIconIndex(registry_, stored);
    EXPECT_EQ(RawValue(L"Index"), stored);
    EXPECT_EQ(LoadIconIndex(registry_), read);
  }
}

TEST_F(SettingsStore, UacCountsOnlyOnVersion6AndLaterWithEnableLuaExactly1) {
  const wchar_t kPolicyKey[] =
      L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
  struct Case {
    uint32_t major;
    std::optional<int32_t> enableLua;
    bool enabled;
  };
  const Case cases[] = {{6, 1, true},  {10, 1, true},  {6, 0, false},           {6, 2, false},
                        {6, -1, false}, {5, 1, false}, {6, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.major) + " " + std::to_string(c.enableLua.value_or(-99)));
    registry_.KillValue(kPolicyKey, L"EnableLUA");
    if (c.enableLua) registry_.WriteDWORD(kPolicyKey, L"EnableLUA", *c.enableLua);
    test::FakeSystemInfo system;
    system.version = {c.major, 1, 7601, 2, L""};
    EXPECT_EQ(IsUacEnabled(registry_, system), c.enabled);
  }
}

TEST(SettingsStoreWithoutRights, SavesNothingAndNeverFallsBackToTheUser) {
  test::TestRegistry backing;
  test::ReadOnlyMachineRegistry readOnly(backing.registry(), backing.scope());
  system::clsRegistryAccess registry(readOnly, platform::HostPlatform().files);
  SaveIconIndex(registry, L"2");
  SavePassword(registry, L"senha");
  EXPECT_EQ(LoadIconIndex(registry), L"3");
  EXPECT_EQ(LoadPassword(registry), L"");
  const std::wstring userKey =
      L"HKCU\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Settings\\BaseWinOptions";
  EXPECT_FALSE(registry.KeyExists(userKey));
}

}  // namespace
}  // namespace cofrix::password
