#include "forms/HeadlessSetup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/Platform.h"
#include "support/FakeSystemInfo.h"
#include "support/TempFolder.h"
#include "support/WindowsPath.h"
#include "forms/Desktop.h"

namespace cofrix::forms {
namespace {

class HeadlessSetup : public ::testing::Test {
 protected:
  void WriteAnswers(const std::string& text) {
    std::ofstream(temp_.path() / "answers.txt", std::ios::binary) << text;
    system_.environment[L"COFRIX_ANSWERS"] = test::WindowsPathOf(temp_.path() / "answers.txt");
  }

  std::string Transcript() const {
    std::ifstream in(temp_.path() / "transcript.jsonl", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  test::TempFolder temp_;
  test::FakeSystemInfo system_;
  platform::FileSystem& files_ = platform::HostPlatform().files;
};

TEST_F(HeadlessSetup, AnswersFromTheFileAndAppendsToTheTranscript) {
  std::ofstream(temp_.path() / "transcript.jsonl", std::ios::binary) << "{\"earlier\":true}\n";
  system_.environment[L"COFRIX_TRANSCRIPT"] =
      test::WindowsPathOf(temp_.path() / "transcript.jsonl");
  WriteAnswers("no\r\nyes\n");
  auto renderer = HeadlessRendererFromEnvironment(system_, files_);
  Desktop desktop(*renderer);

  EXPECT_EQ(desktop.Show(L"Substituir?", MessageButtons::YesNo), MessageAnswer::No);
  EXPECT_EQ(desktop.Show(L"Ação", MessageButtons::YesNo), MessageAnswer::Yes);
  EXPECT_EQ(Transcript(),
            "{\"earlier\":true}\n"
            "{\"event\":\"message\",\"time_ms\":0,\"caption\":\"Cofrix\",\"text\":\"Substituir?\","
            "\"buttons\":\"yesno\",\"icon\":\"none\",\"answer\":\"no\"}\n"
            "{\"event\":\"message\",\"time_ms\":0,\"caption\":\"Cofrix\",\"text\":\"A\xC3\xA7\xC3\xA3o\","
            "\"buttons\":\"yesno\",\"icon\":\"none\",\"answer\":\"yes\"}\n");
}

TEST_F(HeadlessSetup, WithoutVariablesEveryBoxGetsItsDefaultAndNothingIsWritten) {
  auto renderer = HeadlessRendererFromEnvironment(system_, files_);
  Desktop desktop(*renderer);
  EXPECT_EQ(desktop.Show(L"Substituir?", MessageButtons::YesNo), MessageAnswer::Yes);
  EXPECT_EQ(renderer->transcript().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(temp_.path() / "transcript.jsonl"));
}

TEST_F(HeadlessSetup, AnUnusableAnswersFileGivesNoAnswersAndSaysWhy) {
  WriteAnswers("no\nclick\nyes\n");
  auto broken = HeadlessRendererFromEnvironment(system_, files_);
  EXPECT_EQ(broken->answersLeft(), 0u);
  ASSERT_EQ(broken->transcript().size(), 1u);
  EXPECT_EQ(broken->transcript()[0].answer, L"click");
  EXPECT_NE(broken->transcript()[0].reason.find(L"line 2"), std::wstring::npos);

  system_.environment[L"COFRIX_ANSWERS"] = test::WindowsPathOf(temp_.path() / "missing.txt");
  auto missing = HeadlessRendererFromEnvironment(system_, files_);
  EXPECT_EQ(missing->answersLeft(), 0u);
  ASSERT_EQ(missing->transcript().size(), 1u);
  EXPECT_EQ(missing->transcript()[0].kind, TranscriptRecord::Kind::Error);
}

}  // namespace
}  // namespace cofrix::forms
