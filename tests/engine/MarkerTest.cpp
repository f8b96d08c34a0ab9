#include "engine/Marker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Text.h"
#include "support/EngineHarness.h"
#include "support/HostPaths.h"
#include "support/TempFolder.h"
#include "support/WindowsPath.h"

namespace cofrix::engine {
namespace {

namespace fs = std::filesystem;
using namespace platform::attr;

std::string ReadBytes(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string EmptyLines(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += "\r\n";
  return lines;
}

TEST(MarkerCodec, EncodesReversedBetweenFillersAndDecodesBack) {
  const std::wstring encoded = MarkerCodec(L"abc", L"Encode");
  ASSERT_EQ(encoded.size(), 7u);
  EXPECT_EQ(encoded.substr(1, 1) + encoded.substr(3, 1) + encoded.substr(5, 1), L"cba");
  for (size_t filler : {0u, 2u, 4u, 6u}) EXPECT_TRUE(iswalnum(encoded[filler])) << filler;
  EXPECT_EQ(MarkerCodec(encoded, L"Decode"), L"abc");
  EXPECT_EQ(MarkerCodec(encoded, L"DECODE"), L"abc");
}

TEST(MarkerCodec, EdgeCases) {
  EXPECT_EQ(MarkerCodec(L"", L"Encode").size(), 1u);
  EXPECT_EQ(MarkerCodec(MarkerCodec(L"", L"Encode"), L"Decode"), L"");
  EXPECT_EQ(MarkerCodec(L"", L"Decode"), L"");
  EXPECT_EQ(MarkerCodec(L"xy", L"decode"), L"");
  // Even lengths never take the last character.
  EXPECT_EQ(MarkerCodec(L"XaYb", L"Decode"), L"a");
  EXPECT_EQ(MarkerCodec(L"ab", L"anything").size(), 5u);
}

class Marker : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folderPath);
    folder = test::WindowsPathOf(folderPath);
    h.state.OwnerName = L"José";
    h.state.AccessPassword = L"pbkdf2-sha256$600000$c2FsdA==$aGFzaA==";
    h.state.MachineId = L"-1234567";
    h.state.IconIndex = 2;
  }

  // Without the directory and archive bits: Wine marks every regular file for archiving.
  uint32_t Attributes(const fs::path& path) {
    return h.files.GetAttributes(test::WindowsPathOf(path)).value_or(0) & ~(kDirectory | kArchive);
  }

  test::TempFolder tmp;
  test::EngineHarness h;
  fs::path folderPath = tmp.path() / test::HostName(L"Fotos de família");
  std::wstring folder;
};

TEST_F(Marker, WritesSevenLinesWithScrambledSetupValues) {
  ASSERT_TRUE(WriteMarker(h.context, folder));
  const std::string bytes = ReadBytes(folderPath / test::HostName(L"desktop.ini"));
  const std::string expectedStart = platform::WideToAnsi(
      L"[.ShellClassInfo]\r\nCLSID={00021401-0000-0000-C000-000000000045}\r\nIconResource=" +
      h.system.ProgramDirectory() + L"\\icon2.ico,0\r\n[setup]\r\n");
  EXPECT_EQ(bytes.substr(0, expectedStart.size()), expectedStart);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 7);

  const std::wstring ini = folder + L"\\Desktop.ini";
  EXPECT_EQ(MarkerCodec(ReadIniValue(h.files, L"Setup", L"IconResource", ini, L""), L"Decode"),
            L"José");
  EXPECT_EQ(MarkerCodec(ReadIniValue(h.files, L"Setup", L"CLSID", ini, L""), L"Decode"),
            h.state.AccessPassword);
  EXPECT_EQ(MarkerCodec(ReadIniValue(h.files, L"Setup", L"Icon", ini, L""), L"Decode"),
            L"-1234567");
  EXPECT_EQ(ReadIniValue(h.files, L"Setup", L"Missing", ini, L"padrão"), L"padrão");
  EXPECT_EQ(ReadIniValue(h.files, L"Setup", L"Icon", folder + L"\\nada.ini", L""), L"");

  EXPECT_EQ(Attributes(folderPath / test::HostName(L"desktop.ini")), kHidden | kSystem);
  EXPECT_EQ(Attributes(folderPath), kSystem);
}

TEST_F(Marker, EmptyOwnerIsASingleFillerThatDecodesToNothing) {
  h.state.OwnerName.clear();
  ASSERT_TRUE(WriteMarker(h.context, folder));
  const std::wstring value =
      ReadIniValue(h.files, L"setup", L"IconResource", folder + L"\\desktop.ini", L"");
  EXPECT_EQ(value.size(), 1u);
  EXPECT_EQ(MarkerCodec(value, L"Decode"), L"");
}

// The marker is read through the file system the engine is given, whose lock holds.
TEST_F(Marker, ALockedMarkerReadsAsMissing) {
  ASSERT_TRUE(WriteMarker(h.context, folder));
  const std::wstring ini = folder + L"\\desktop.ini";
  h.files.Lock(ini);
  EXPECT_EQ(ReadIniValue(h.files, L"Setup", L"Icon", ini, L"padrão"), L"padrão");
  EXPECT_FALSE(HasShortcutClsid(h.files, ini));
}

TEST_F(Marker, OwnDesktopIniIsKeptAsDesktopOldAndPutBack) {
  const std::string own = "[.ShellClassInfo]\r\nIconResource=C:\\meu.ico,0\r\n";
  WriteBytes(folderPath / test::HostName(L"desktop.ini"), own);
  ASSERT_TRUE(WriteMarker(h.context, folder));
  EXPECT_EQ(ReadBytes(folderPath / test::HostName(L"desktop.old")), own);
  EXPECT_EQ(Attributes(folderPath / test::HostName(L"desktop.old")), kHidden | kSystem);

  RestoreMarker(h.context, folder);
  EXPECT_EQ(ReadBytes(folderPath / test::HostName(L"desktop.ini")), own);
  EXPECT_FALSE(fs::exists(folderPath / test::HostName(L"desktop.old")));
  EXPECT_EQ(Attributes(folderPath / test::HostName(L"desktop.ini")), kHidden | kSystem);
  EXPECT_EQ(Attributes(folderPath), kSystem);
}

// At most one backup: an earlier one, even read-only, gives way to the folder's own file.
TEST_F(Marker, TheOwnDesktopIniReplacesAnEarlierDesktopOld) {
  const std::string own = "[.ShellClassInfo]\r\nIconResource=C:\\meu.ico,0\r\n";
  const fs::path old = folderPath / test::HostName(L"desktop.old");
  WriteBytes(folderPath / test::HostName(L"desktop.ini"), own);
  WriteBytes(old, "[.ShellClassInfo]\r\nIconResource=C:\\antigo.ico,0\r\n");
  ASSERT_TRUE(h.files.SetAttributes(test::WindowsPathOf(old), kReadOnly | kHidden | kSystem));

  ASSERT_TRUE(WriteMarker(h.context, folder));
  EXPECT_EQ(ReadBytes(old), own);
  EXPECT_EQ(Attributes(old), kHidden | kSystem);
  EXPECT_TRUE(HasShortcutClsid(h.files, folder + L"\\desktop.ini"));
}

TEST_F(Marker, AnExistingMarkerStaysUntouched) {
  ASSERT_TRUE(WriteMarker(h.context, folder));
  const std::string first = ReadBytes(folderPath / test::HostName(L"desktop.ini"));
  h.state.AccessPassword = L"another verifier";
  EXPECT_TRUE(WriteMarker(h.context, folder));
  EXPECT_EQ(ReadBytes(folderPath / test::HostName(L"desktop.ini")), first);
  EXPECT_FALSE(fs::exists(folderPath / test::HostName(L"desktop.old")));
}

TEST_F(Marker, RestoringWithoutBackupLeavesANormalFolder) {
  ASSERT_TRUE(WriteMarker(h.context, folder));
  RestoreMarker(h.context, folder);
  EXPECT_FALSE(fs::exists(folderPath / test::HostName(L"desktop.ini")));
  EXPECT_EQ(Attributes(folderPath), 0u);
}

TEST_F(Marker, AStaleMarkerCopyIsDiscardedNotPutBack) {
  ASSERT_TRUE(WriteMarker(h.context, folder));
  fs::copy_file(folderPath / test::HostName(L"desktop.ini"), folderPath / test::HostName(L"desktop.old"));
  RestoreMarker(h.context, folder);
  EXPECT_FALSE(fs::exists(folderPath / test::HostName(L"desktop.ini")));
  EXPECT_FALSE(fs::exists(folderPath / test::HostName(L"desktop.old")));
  EXPECT_EQ(Attributes(folderPath), 0u);
}

// An interrupted protect can leave the folder's own desktop.ini where the marker would be.
TEST_F(Marker, RestoringNeverDeletesADesktopIniThatIsNoMarker) {
  WriteBytes(folderPath / test::HostName(L"desktop.ini"), "[.ShellClassInfo]\r\n");
  RestoreMarker(h.context, folder);
  EXPECT_EQ(ReadBytes(folderPath / test::HostName(L"desktop.ini")), "[.ShellClassInfo]\r\n");
}

TEST_F(Marker, WritingIntoAMissingFolderFails) {
  EXPECT_FALSE(WriteMarker(h.context, folder + L"\\nada"));
}

TEST_F(Marker, RecognisesTheClassIdentifierOnlyWithinTenEmptyLines) {
  const std::string clsid = "CLSID={00021401-0000-0000-C000-000000000045}\r\n";
  struct Case {
    std::string content;
    bool expected;
  } cases[] = {
      {clsid, true},
      {"[x]\r\n" + EmptyLines(9) + clsid, true},
      {EmptyLines(10) + clsid, false},
      {"CLSID={00021401-0000-0000-c000-000000000045}\r\n", false},
      {"[x]\ny=1\n" + clsid, true},
  };
  const auto file = folderPath / test::HostName(L"teste.ini");
  for (const auto& testCase : cases) {
    WriteBytes(file, testCase.content);
    EXPECT_EQ(HasShortcutClsid(h.files, test::WindowsPathOf(file)), testCase.expected)
        << testCase.content;
  }
  EXPECT_FALSE(HasShortcutClsid(h.files, test::WindowsPathOf(folderPath / test::HostName(L"nada.ini"))));
}

}  // namespace
}  // namespace cofrix::engine
