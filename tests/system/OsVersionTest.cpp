#include "system/OsVersion.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Platform.h"
#include "support/FakeSystemInfo.h"
#include "support/ScopedRegistry.h"
#include "support/TestRegistry.h"
#include "system/RegistryAccess.h"

namespace cofrix::system {
namespace {

struct VersionCase {
  const char* name;
  platform::OsVersionRecord record;
  // Which of the ten version tests answer true, in the order 2K, 95, 98, 98SE, 9x, Me,
  // .NET, NT, Vista, XP.
  const char* truths;
  const wchar_t* version;
};

const VersionCase kVersionCases[] = {
    {"XP", {5, 1, 2600, 2, L""}, "0000000101", L"5.1.2600"},
    {"Vista", {6, 0, 6002, 2, L""}, "0000000110", L"6.0.6002"},
    {"Seven", {6, 1, 7601, 2, L""}, "0000000110", L"6.1.7601"},
    {"Later6x", {6, 3, 9600, 2, L""}, "0000000110", L"6.3.9600"},
    {"Ten", {10, 0, 19045, 2, L""}, "0000000100", L"10.0.19045"},
    {"2000", {5, 0, 2195, 2, L""}, "1000000100", L"5.0.2195"},
    {"Server2003", {5, 2, 3790, 2, L""}, "0000001100", L"5.2.3790"},
    {"95", {4, 0, 950, 1, L""}, "0100100000", L"4.0.950"},
    {"98", {4, 1, 1998, 1, L""}, "0010100000", L"4.1.1998"},
    {"98SE", {4, 1, 2222, 1, L""}, "0001100000", L"4.1.2222"},
    {"98OtherBuild", {4, 1, 2000, 1, L""}, "0000100000", L"4.1.2000"},
    {"Me", {4, 90, 3000, 1, L""}, "0000110000", L"4.90.3000"},
    // The build number is kept as reported, not masked to its low word.
    {"9xFullBuild", {4, 10, 67766446, 1, L""}, "0000100000", L"4.10.67766446"},
    {"Win32s", {3, 10, 0, 0, L""}, "0000000000", L"3.10.0"},
};

class OsVersion : public ::testing::Test {
 protected:
  test::TestRegistry backing_;
  test::ScopedRegistry scoped_{backing_.registry(), backing_.scope()};
  clsRegistryAccess registry_{scoped_, platform::HostPlatform().files};
  test::FakeSystemInfo system_;
};

TEST_F(OsVersion, AnswersEveryTestFromTheRecord) {
  for (const auto& c : kVersionCases) {
    SCOPED_TRACE(c.name);
    system_.version = c.record;
    ClsOPSYS os(system_, registry_);
    const bool answers[] = {os.IsWin2K(),   os.IsWin95(),  os.IsWin98(),   os.IsWin98SE(),
                            os.IsPlatform9x(), os.IsWinMe(), os.IsWinNET(), os.IsPlatformNT(),
                            os.IsWinVista(), os.IsWinXP()};
    std::string truths;
    for (bool answer : answers) truths.push_back(answer ? '1' : '0');
    EXPECT_EQ(truths, c.truths);
    EXPECT_EQ(os.Version(), c.version);
    EXPECT_EQ(os.MajorVersion(), static_cast<int32_t>(c.record.majorVersion));
    EXPECT_EQ(os.MinorVersion(), static_cast<int32_t>(c.record.minorVersion));
    EXPECT_EQ(os.BuildNumber(), static_cast<int32_t>(c.record.buildNumber));
  }
}

TEST_F(OsVersion, ReadsTheRecordOnceWhenMade) {
  system_.version = {5, 1, 2600, 2, L"Service Pack 3"};
  ClsOPSYS os(system_, registry_);
  system_.version = {6, 1, 7601, 2, L""};
  EXPECT_EQ(os.Version(), L"5.1.2600");
  EXPECT_TRUE(os.IsWinXP());
  EXPECT_EQ(os.ServicePack(), L"Service Pack 3");
  EXPECT_EQ(system_.versionQueries, 1);
}

TEST_F(OsVersion, ServicePackLosesItsBlanksAndPadding) {
  system_.version.servicePack = std::wstring(L"  Service Pack 1 \0\0\0", 20);
  EXPECT_EQ(ClsOPSYS(system_, registry_).ServicePack(), L"Service Pack 1");
  system_.version.servicePack = L"";
  EXPECT_EQ(ClsOPSYS(system_, registry_).ServicePack(), L"");
}

TEST_F(OsVersion, PlatformIdIsTheProductNameOfTheFamily) {
  const wchar_t kNtKey[] = L"HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  const wchar_t k9xKey[] = L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
  const std::pair<uint32_t, const wchar_t*> missing[] = {
      {2, L""}, {1, L""}, {0, L"Microsoft Windows 3.1"}};
  for (auto [platformId, name] : missing) {
    system_.version.platformId = platformId;
    EXPECT_EQ(ClsOPSYS(system_, registry_).PlatformID(), name) << platformId;
  }
  registry_.WriteString(kNtKey, L"ProductName", L"Windows 7 Professional");
  registry_.WriteString(k9xKey, L"ProductName", L"Microsoft Windows 98");
  const std::pair<uint32_t, const wchar_t*> stored[] = {{2, L"Windows 7 Professional"},
                                                        {1, L"Microsoft Windows 98"},
                                                        {0, L"Microsoft Windows 3.1"},
                                                        {3, L""}};
  for (auto [platformId, name] : stored) {
    system_.version.platformId = platformId;
    EXPECT_EQ(ClsOPSYS(system_, registry_).PlatformID(), name) << platformId;
  }
}

}  // namespace
}  // namespace cofrix::system
