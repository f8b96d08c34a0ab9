#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "platform/Text.h"
#include "support/ScopedRegistry.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"
#include "support/WindowsPath.h"
#include "system/RegistryAccess.h"

namespace cofrix::system {
namespace {

using platform::RegHandle;
using platform::RegValue;
namespace regtype = platform::regtype;

// Every key of a tree by its path below the tree's key, with its values by name.
using Values = std::map<std::string, std::pair<uint32_t, std::string>>;
using Tree = std::map<std::string, Values>;

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

class RegFileTest : public ::testing::Test {
 protected:
  std::wstring FilePath(const std::string& name) const {
    return test::WindowsPathOf(folder.path() / name);
  }

  std::string ReadFile(const std::string& name) const {
    std::ifstream file(folder.path() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  void WriteFile(const std::string& name, const std::string& text) const {
    std::ofstream(folder.path() / name, std::ios::binary) << text;
  }

  // A file of these lines, each ended by CR LF.
  std::wstring RegFile(const std::string& name, const std::vector<std::string>& lines) const {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    WriteFile(name, text);
    return FilePath(name);
  }

  // The tree under HKEY_CURRENT_USER\<subKey> as the registry holds it; empty when missing.
  Tree Snapshot(const std::string& subKey) {
    Tree tree;
    Collect(subKey, "", tree);
    return tree;
  }

  void SetRaw(const std::string& subKey, const std::string& name, const RegValue& value) {
    RegHandle key = 0;
    ASSERT_EQ(scoped.CreateKey(platform::hkey::kCurrentUser, subKey, &key), 0u);
    EXPECT_EQ(scoped.SetValue(key, name, value), 0u);
    scoped.CloseKey(key);
  }

  test::TestRegistry store;
  test::ScopedRegistry scoped{store.registry(), store.scope()};
  clsRegistryAccess registry{scoped, platform::HostPlatform().files};
  test::TempFolder folder;

 private:
  void Collect(const std::string& subKey, const std::string& below, Tree& tree) {
    RegHandle key = 0;
    if (scoped.OpenKey(platform::hkey::kCurrentUser, subKey, platform::regaccess::kRead, &key)) {
      return;
    }
    Values& values = tree[below];
    std::string name;
    RegValue value;
    for (uint32_t index = 0; scoped.EnumValue(key, index, &name, &value) == 0; ++index) {
      values[name] = {value.type, value.data};
    }
    std::vector<std::string> children;
    for (uint32_t index = 0; scoped.EnumKey(key, index, &name) == 0; ++index) {
      children.push_back(name);
    }
    scoped.CloseKey(key);
    for (const auto& child : children) Collect(subKey + "\\" + child, below + "\\" + child, tree);
  }
};

TEST_F(RegFileTest, ExportThenImportGivesTheSameTree) {
  const std::wstring tree = L"HKCU\\Tree";
  registry.WriteString(tree, L"@", L"top");
  registry.WriteString(tree, L"plain", L"text");
  registry.WriteString(tree, L"empty", L"");
  registry.WriteString(tree, L"say \"hi\"", L"a \"quoted\" word");
  registry.WriteString(tree, L"C:\\path\\", L"C:\\Windows\\");
  registry.WriteString(tree, L"a=b", L"c=d");
  registry.WriteString(tree, L" padded ", L" blanks ");
  registry.WriteString(tree, L"accent", L"S\u00e3o Jo\u00e3o");
  SetRaw("Tree", "@", {regtype::kString, std::string("at sign\0", 8)});
  std::wstring long300;
  for (int byte = 0; byte < 300; ++byte) long300 += L" " + std::to_wstring(byte % 10) + L"F";
  registry.WriteBinary(tree, L"long", long300);
  // Beyond the buffers a listing tries first.
  SetRaw("Tree", std::string(300, 'n'), {regtype::kBinary, std::string(3000, '\x5A')});
  registry.WriteString(tree, L"long text", std::wstring(2000, L't'));
  registry.WriteBinary(tree, L"small", L"0a 1B 00");
  registry.WriteBinary(tree, L"none", L"");
  registry.WriteDWORD(tree, L"count", 26);
  registry.WriteDWORD(tree, L"negative", -5);
  registry.WriteDWORD(tree, L"lowest", INT32_MIN);
  registry.WriteString(tree + L"\\Sub", L"inner", L"value");
  // A default value that is not a string.
  registry.WriteDWORD(tree + L"\\Sub", L"", 7);
  registry.WriteBinary(tree + L"\\Sub\\Deeper", L"deep", L"ff");
  registry.CreateKey(tree + L"\\Empty");
  const Tree before = Snapshot("Tree");

  ASSERT_EQ(registry.ExportToReg(tree, FilePath("tree.reg"), true), 1);
  registry.KillKey(tree);
  ASSERT_TRUE(Snapshot("Tree").empty());
  ASSERT_EQ(registry.ImportFromReg(FilePath("tree.reg")), 1);

  EXPECT_EQ(Snapshot("Tree"), before);
  EXPECT_EQ(before.size(), 4u);
}

// A line break would end its line early, and the rest of the text would be read as lines
// of its own ("[-HKEY_CURRENT_USER\Victim]" deleting a key): such a key is not exported.
TEST_F(RegFileTest, ALineBreakInANameOrATextStopsTheExport) {
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"forged", L"x\r\n[-HKEY_CURRENT_USER\\Victim]\r\n\"v\"=-"},
      {L"line\nbreak", L"text"},
  };
  int index = 0;
  for (const auto& [name, text] : cases) {
    const std::wstring key = L"HKCU\\Broken" + std::to_wstring(index);
    const std::string file = "broken" + std::to_string(index++) + ".reg";
    registry.WriteString(key + L"\\Sub", name, text);
    EXPECT_EQ(registry.ExportToReg(key, FilePath(file), true), 0);
    EXPECT_FALSE(platform::HostPlatform().files.Exists(FilePath(file)));
  }
}

TEST_F(RegFileTest, ExportWritesRegedit4LinesGroupedByType) {
  registry.WriteDWORD(L"HKCU\\Small", L"n", 26);
  registry.WriteString(L"HKCU\\Small", L"s", L"v");
  registry.WriteBinary(L"HKCU\\Small", L"b", L"0a 1b 00");
  registry.WriteDWORD(L"HKCU\\Small", L"neg", -1);
  registry.WriteString(L"HKCU\\Small", L"@", L"d");
  registry.CreateKey(L"HKCU\\Small\\Sub");
  std::vector<std::wstring> shown;

  ASSERT_EQ(registry.ExportToReg(L"hkcu\\Small", FilePath("small.reg"), true,
                                 [&](const std::wstring& path) { shown.push_back(path); }),
            1);
  ASSERT_EQ(registry.ExportToReg(L"HKCU\\Small", FilePath("top.reg"), false), 1);

  const std::string top =
      "REGEDIT4\r\n\r\n"
      "[HKEY_CURRENT_USER\\Small]\r\n"
      "@=\"d\"\r\n"
      "\"s\"=\"v\"\r\n"
      "\"b\"=hex:0A,1B,00\r\n"
      "\"n\"=dword:0000001A\r\n"
      "\"neg\"=dword:FFFFFFFF\r\n"
      "\r\n";
  EXPECT_EQ(ReadFile("small.reg"), top + "[HKEY_CURRENT_USER\\Small\\Sub]\r\n\r\n");
  EXPECT_EQ(ReadFile("top.reg"), top);
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"HKEY_CURRENT_USER\\Small",
                                              L"HKEY_CURRENT_USER\\Small\\Sub"}));
}

TEST_F(RegFileTest, ImportReadsTheFormsOfHandWrittenFiles) {
  std::wstring file = RegFile("hand.reg", {"regedit4",
                                           "",
                                           "\"before\"=\"no key yet\"",
                                           "[HKEY_CURRENT_USER\\Import]",
                                           "@=\"default\"",
                                           "\"path\"=\"C:\\\\Windows\\\\\"",
                                           "\"single\"=\"C:\\Temp\"",
                                           "\"count\"=dword:0000001A",
                                           "  \"neg\" = DWORD:fffffffe  ",
                                           "\"bytes\"=HEX:0a,1B,00",
                                           "; \"comment\"=\"not a value\"",
                                           "no equals sign",
                                           "plain=text without quotes",
                                           "\"@\"=\"a value named at\"",
                                           "[HKCU\\Import\\Short]",
                                           "\"x\"=\"y\""});

  ASSERT_EQ(registry.ImportFromReg(file), 1);

  EXPECT_EQ(registry.ReadString(L"HKCU\\Import", L"", L"?"), L"default");
  EXPECT_EQ(registry.ReadString(L"HKCU\\Import", L"path", L"?"), L"C:\\Windows\\");
  EXPECT_EQ(registry.ReadString(L"HKCU\\Import", L"single", L"?"), L"C:\\Temp");
  EXPECT_EQ(registry.ReadDWORD(L"HKCU\\Import", L"count", 0), 26);
  EXPECT_EQ(registry.ReadDWORD(L"HKCU\\Import", L"neg", 0), -2);
  EXPECT_EQ(registry.ReadBinary(L"HKCU\\Import", L"bytes", L"?"), L"0A 1B 00");
  EXPECT_EQ(registry.ReadString(L"HKCU\\Import", L"plain", L"?"), L"text without quotes");
  EXPECT_EQ(registry.ReadString(L"HKCU\\Import", L"@", L"?"), L"a value named at");
  EXPECT_EQ(registry.ReadString(L"HKCU\\Import\\Short", L"x", L"?"), L"y");
  EXPECT_EQ(Snapshot("Import").at("").size(), 8u);
}

// Files written without escapes: a backslash stays unless a backslash or a quote follows
// it, and a line that is not one closed quote after "=" loses every quote.
TEST_F(RegFileTest, ImportReadsFilesWrittenWithoutEscapes) {
  std::wstring file = RegFile("plain.reg", {"REGEDIT4",
                                            "",
                                            "[HKEY_CURRENT_USER\\Plain]",
                                            "\"p\"=\"C:\\Temp\\\"",
                                            "\"s\"=\"say \"hi\"\"",
                                            "\"novo\"=\"C:\\novo\\rede\"",
                                            "\"half\"=\"unterminated",
                                            "\"a=\"b\"",
                                            "\"e\"=\"x=y\" z\"",
                                            "@=\"the \"default\"\""});

  ASSERT_EQ(registry.ImportFromReg(file), 1);

  const std::pair<std::wstring, std::wstring> expected[] = {
      {L"p", L"C:\\Temp\\"},       {L"s", L"say hi"}, {L"novo", L"C:\\novo\\rede"},
      {L"half", L"unterminated"}, {L"a", L"b"},      {L"e", L"x"},
      {L"", L"the default"},
  };
  for (const auto& [name, text] : expected) {
    EXPECT_EQ(registry.ReadString(L"HKCU\\Plain", name, L"?"), text) << platform::WideToUtf8(name);
  }
}

TEST_F(RegFileTest, DashFormsDelete) {
  registry.WriteString(L"HKCU\\Del", L"@", L"default");
  registry.WriteString(L"HKCU\\Del", L"a", L"1");
  registry.WriteString(L"HKCU\\Del", L"b", L"2");
  registry.WriteDWORD(L"HKCU\\Del\\Gone\\Deep", L"n", 1);
  std::wstring file = RegFile("del.reg", {"REGEDIT4",
                                          "",
                                          "[HKEY_CURRENT_USER\\Del]",
                                          "\"a\"=-",
                                          "@=\"\"",
                                          "[-HKEY_CURRENT_USER\\Del\\Gone]",
                                          "\"ignored\"=\"x\""});

  ASSERT_EQ(registry.ImportFromReg(file), 1);

  Values expected{{"b", {regtype::kString, std::string("2\0", 2)}}};
  EXPECT_EQ(Snapshot("Del"), (Tree{{"", expected}}));
}

TEST_F(RegFileTest, ExistingFileIsNotOverwritten) {
  registry.WriteString(L"HKCU\\Key", L"s", L"v");
  WriteFile("taken.reg", "keep");

  EXPECT_EQ(registry.ExportToReg(L"HKCU\\Key", FilePath("taken.reg"), true), 0);
  EXPECT_EQ(ReadFile("taken.reg"), "keep");
}

TEST_F(RegFileTest, ExportOfAMissingKeyFailsWithoutAFile) {
  EXPECT_EQ(registry.ExportToReg(L"HKCU\\Missing", FilePath("missing.reg"), true), 0);
  EXPECT_FALSE(platform::HostPlatform().files.Exists(FilePath("missing.reg")));
}

TEST_F(RegFileTest, FilesThatAreNotUnderstoodChangeNothing) {
  const std::vector<std::string> cases = {
      "REGEDIT5\r\n\r\n",
      " REGEDIT4\r\n\r\n",
      "REGEDIT4 \r\n\r\n",
      "Windows Registry Editor Version 5.00\r\n\r\n",
      "\r\n",
      "REGEDIT4\n\n",
      "REGEDIT4\r\n\r\n\"n\"=dword:123456789\r\n",
      "REGEDIT4\r\n\r\n\"n\"=dword:12 34\r\n",
      "REGEDIT4\r\n\r\n\"n\"=dword:\r\n",
      "REGEDIT4\r\n\r\n\"e\"=hex(2):41,00,00\r\n",
  };
  for (const auto& start : cases) {
    SCOPED_TRACE(start);
    registry.CreateKeyIfDoesntExists(false);
    // The readable lines come first, so a file applied line by line would change something.
    std::string text = start;
    if (text.rfind("REGEDIT4\r\n\r\n", 0) == 0) {
      text.insert(12, "[HKEY_CURRENT_USER\\Bad]\r\n\"ok\"=\"written\"\r\n");
    } else {
      text += "[HKEY_CURRENT_USER\\Bad]\r\n\"ok\"=\"written\"\r\n";
    }
    WriteFile("bad.reg", text);

    EXPECT_EQ(registry.ImportFromReg(FilePath("bad.reg")), 0);
    EXPECT_FALSE(registry.KeyExists(L"HKCU\\Bad"));
    EXPECT_TRUE(registry.CreateKeyIfDoesntExists());
  }
  EXPECT_EQ(registry.ImportFromReg(FilePath("absent.reg")), 0);
}

TEST_F(RegFileTest, ImportReportsAWriteThatFails) {
  // An unknown root name gives no key to write to.
  std::wstring file = RegFile("root.reg", {"REGEDIT4", "", "[HKEY_NOWHERE\\Key]", "\"s\"=\"v\"",
                                           "[HKEY_CURRENT_USER\\After]", "\"s\"=\"v\""});

  EXPECT_EQ(registry.ImportFromReg(file), 0);
  EXPECT_EQ(registry.ReadString(L"HKCU\\After", L"s", L"?"), L"v");
}

TEST(HexText, StrToBinReadsPairsOfDigits) {
  const std::pair<std::wstring, std::string> cases[] = {
      {L"0a 1B 00", Bytes({10, 27, 0})},
      {L"", ""},
      {L"   ", ""},
      {L" f f ", Bytes({255})},
      {L"1g", Bytes({1})},
      {L"g1", Bytes({0})},
      {L"a", ""},                             // 1 digit: half rounds to 0
      {L"abc", Bytes({0xAB, 0x0C})},          // 3 digits: 1.5 rounds to 2
      {L"abcde", Bytes({0xAB, 0xCD})},        // 5 digits: 2.5 rounds to 2
      {L"abcdefa", Bytes({0xAB, 0xCD, 0xEF, 0x0A})},
  };
  for (const auto& [hex, bytes] : cases) {
    EXPECT_EQ(clsRegistryAccess::StrToBin(hex), bytes) << platform::WideToUtf8(hex);
  }
}

TEST(HexText, BinToStrPutsABlankBeforeEachPair) {
  EXPECT_EQ(clsRegistryAccess::BinToStr(Bytes({10, 27, 0})), L" 0A 1B 00");
  EXPECT_EQ(clsRegistryAccess::BinToStr(Bytes({255, 1})), L" FF 01");
  EXPECT_EQ(clsRegistryAccess::BinToStr(""), L"");
}

TEST(HexText, IsBinValidWantsHexadecimalDigitsOnly) {
  const std::pair<std::wstring, bool> cases[] = {
      {L"   ", false}, {L"", false},     {L"0g", false},  {L"ff 00", true},
      {L"ABC", true},  {L" 1 2 ", true}, {L"0x1F", false}, {L"\t1F", false},
  };
  for (const auto& [hex, valid] : cases) {
    EXPECT_EQ(clsRegistryAccess::isBinValid(hex), valid) << platform::WideToUtf8(hex);
  }
}

TEST_F(RegFileTest, BinaryValuesAreWrittenAndReadAsHexText) {
  ASSERT_NE(registry.WriteBinary(L"HKCU\\Bin", L"b", L"0a 1b 00"), 0);
  ASSERT_NE(registry.WriteBinary(L"HKCU\\Bin", L"none", L""), 0);

  EXPECT_EQ(Snapshot("Bin").at("").at("b"), std::make_pair(regtype::kBinary, Bytes({10, 27, 0})));
  EXPECT_EQ(registry.ReadBinary(L"HKCU\\Bin", L"b", L"?"), L"0A 1B 00");
  EXPECT_EQ(registry.ReadBinary(L"HKCU\\Bin", L"none", L"?"), L"");
  EXPECT_EQ(registry.ReadBinary(L"HKCU\\Bin", L"missing", L"?"), L"?");
  EXPECT_EQ(registry.ReadBinary(L"HKCU\\NoKey", L"b", L"?"), L"?");

  registry.CreateKeyIfDoesntExists(false);
  EXPECT_EQ(registry.WriteBinary(L"HKCU\\NoKey", L"b", L"01"), 0);
  EXPECT_FALSE(registry.KeyExists(L"HKCU\\NoKey"));
}

TEST_F(RegFileTest, EnumValuesListsOneTypeOrAll) {
  // Written in the order of their names, the order in which Wine lists values.
  registry.WriteString(L"HKCU\\Enum", L" a ", L"text");
  registry.WriteBinary(L"HKCU\\Enum", L"b", L"0a 1b");
  SetRaw("Enum", "c", {regtype::kExpandString, std::string("%TEMP%\0", 7)});
  registry.WriteDWORD(L"HKCU\\Enum", L"d", -26);
  registry.WriteBinary(L"HKCU\\Enum", L"e", L"");
  using Listed = clsRegistryAccess::ListedValue;
  struct Case {
    int32_t onlyType;
    std::vector<std::wstring> names;
    std::vector<Listed> values;
  };
  const Case cases[] = {
      {-1,
       {L"a", L"b", L"c", L"d", L"e"},
       {Listed(L"text"), Listed(L"0A 1B"), Listed(L""), Listed(-26), Listed(L"")}},
      {1, {L"a"}, {Listed(L"text")}},
      {3, {L"b", L"e"}, {Listed(L"0A 1B"), Listed(L"")}},
      {4, {L"d"}, {Listed(-26)}},
      {7, {}, {}},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.onlyType);
    std::vector<std::wstring> names{L"left over"};
    std::vector<Listed> values{Listed(1)};
    EXPECT_EQ(registry.EnumValues(L"HKCU\\Enum", names, values, entry.onlyType),
              static_cast<int32_t>(entry.names.size()));
    EXPECT_EQ(names, entry.names);
    EXPECT_EQ(values, entry.values);
  }
  std::vector<std::wstring> names;
  std::vector<Listed> values;
  EXPECT_EQ(registry.EnumValues(L"HKCU\\NoKey", names, values), -1);
}

}  // namespace
}  // namespace cofrix::system
