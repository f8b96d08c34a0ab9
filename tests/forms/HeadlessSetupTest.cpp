#include "forms/HeadlessSetup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/Text.h"
#include "support/FakeSystemInfo.h"
#include "support/HostPaths.h"
#include "support/TempFolder.h"
#include "forms/Desktop.h"

namespace cofrix::forms {
namespace {

namespace fs = std::filesystem;

class HeadlessSetup : public ::testing::Test {
 protected:
  // The variables name host paths, as whoever starts the program writes them.
  void Name(const wchar_t* variable, const fs::path& file) {
    system_.environment[variable] = test::WideName(file);
  }

  void WriteAnswers(const std::string& text) {
    std::ofstream(answers(), std::ios::binary) << text;
    Name(L"COFRIX_ANSWERS", answers());
  }

  std::unique_ptr<HeadlessRenderer> FromEnvironment() {
    problem_.clear();
    return HeadlessRendererFromEnvironment(system_, &problem_);
  }

  fs::path answers() const { return temp_.path() / "answers.txt"; }
  fs::path transcript() const { return temp_.path() / "transcript.jsonl"; }

  std::string Transcript() const {
    std::ifstream in(transcript(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  test::TempFolder temp_;
  test::FakeSystemInfo system_;
  std::wstring problem_;
};

TEST_F(HeadlessSetup, AnswersFromTheFileAndAppendsToTheTranscript) {
  std::ofstream(transcript(), std::ios::binary) << "{\"earlier\":true}\n";
  Name(L"COFRIX_TRANSCRIPT", transcript());
  WriteAnswers("no\r\nyes\n");
  auto renderer = FromEnvironment();
  ASSERT_NE(renderer, nullptr) << platform::WideToUtf8(problem_);
  Desktop desktop(*renderer);

  EXPECT_EQ(desktop.Show(L"Substituir?", MessageButtons::YesNo), MessageAnswer::No);
  EXPECT_EQ(desktop.Show(L"Ação", MessageButtons::YesNo), MessageAnswer::Yes);
  EXPECT_EQ(Transcript(),
            "{\"earlier\":true}\n"
            "{\"event\":\"message\",\"time_ms\":0,\"caption\":\"Cofrix\",\"text\":\"Substituir?\","
            "\"buttons\":\"yesno\",\"icon\":\"none\",\"answer\":\"no\"}\n"
            "{\"event\":\"message\",\"time_ms\":0,\"caption\":\"Cofrix\",\"text\":\"A\xC3\xA7\xC3\xA3o\","
            "\"buttons\":\"yesno\",\"icon\":\"none\",\"answer\":\"yes\"}\n");
  EXPECT_TRUE(renderer->TranscriptComplete());
}

TEST_F(HeadlessSetup, WithoutVariablesEveryBoxGetsItsDefaultAndNothingIsWritten) {
  auto renderer = FromEnvironment();
  ASSERT_NE(renderer, nullptr);
  Desktop desktop(*renderer);
  EXPECT_EQ(desktop.Show(L"Substituir?", MessageButtons::YesNo), MessageAnswer::Yes);
  EXPECT_EQ(renderer->transcript().size(), 1u);
  EXPECT_FALSE(fs::exists(transcript()));
}

// A run without its answers or its record would pass for one that went as scripted.
TEST_F(HeadlessSetup, AFileThatCannotServeStopsTheSetupAndSaysWhich) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::wstring named;
  };
  const fs::path missingFolder = temp_.path() / "absent" / "transcript.jsonl";
  const Case cases[] = {
      {"answers that cannot be read",
       [&] { Name(L"COFRIX_ANSWERS", temp_.path() / "missing.txt"); },
       test::WideName(temp_.path() / "missing.txt")},
      {"a line nobody understands", [&] { WriteAnswers("no\nclick\nyes\n"); }, L"line 2"},
      {"a transcript that cannot be made",
       [&] { Name(L"COFRIX_TRANSCRIPT", missingFolder); }, test::WideName(missingFolder)},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    system_.environment.erase(L"COFRIX_ANSWERS");
    system_.environment.erase(L"COFRIX_TRANSCRIPT");
    testCase.arrange();
    EXPECT_EQ(FromEnvironment(), nullptr);
    EXPECT_NE(problem_.find(testCase.named), std::wstring::npos) << platform::WideToUtf8(problem_);
  }
}

TEST_F(HeadlessSetup, ATranscriptThatStopsTakingLinesLeavesItIncomplete) {
  Name(L"COFRIX_TRANSCRIPT", transcript());
  auto renderer = FromEnvironment();
  ASSERT_NE(renderer, nullptr);
  Desktop desktop(*renderer);
  desktop.Show(L"Um", MessageButtons::Ok);
  EXPECT_TRUE(renderer->TranscriptComplete());
  // A folder in its place takes no more lines.
  fs::remove(transcript());
  fs::create_directory(transcript());
  desktop.Show(L"Dois", MessageButtons::Ok);
  EXPECT_FALSE(renderer->TranscriptComplete());
}

}  // namespace
}  // namespace cofrix::forms
