// The Windows program runs with administrator rights while its environment is the user's to
// set (HKCU\Environment): the environment never makes it headless, answers its windows or
// names a file for it to write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/RendererChoice.h"
#include "support/FakeSystemInfo.h"
#include "support/HostPaths.h"
#include "support/TempFolder.h"
#include "forms/Desktop.h"
#include "forms/HeadlessRenderer.h"
#include "forms/Messages.h"

namespace cofrix::app {
namespace {

namespace fs = std::filesystem;

class ProgramRendererTest : public ::testing::Test {
 protected:
  ProgramRendererTest() {
    std::ofstream(answers(), std::ios::binary) << "no\n";
    system_.environment[L"COFRIX_UI"] = L"headless";
    system_.environment[L"COFRIX_ANSWERS"] = test::WideName(answers());
    system_.environment[L"COFRIX_TRANSCRIPT"] = test::WideName(transcript());
  }

  fs::path answers() const { return temp_.path() / "answers.txt"; }
  fs::path transcript() const { return temp_.path() / "transcript.jsonl"; }

  test::TempFolder temp_;
  test::FakeSystemInfo system_;
};

TEST_F(ProgramRendererTest, TheEnvironmentCannotReplaceTheUsersWindows) {
  forms::Renderer* user = nullptr;
  ChosenRenderer chosen = ProgramRenderer(system_, [&]() -> std::unique_ptr<forms::Renderer> {
    auto renderer = std::make_unique<forms::HeadlessRenderer>();
    user = renderer.get();
    return renderer;
  });
  EXPECT_EQ(chosen.renderer.get(), user);
  EXPECT_EQ(chosen.headless, nullptr);
  EXPECT_FALSE(fs::exists(transcript()));
}

// A session that refuses windows gets the headless renderer, which still neither follows
// the answers file nor writes the transcript.
TEST_F(ProgramRendererTest, WithoutWindowsTheEnvironmentNamesNoAnswersAndNoTranscript) {
  ChosenRenderer chosen = ProgramRenderer(system_, [] { return nullptr; });
  ASSERT_NE(chosen.headless, nullptr);
  forms::Desktop desktop(*chosen.renderer);
  EXPECT_EQ(desktop.Show(L"Continuar?", forms::MessageButtons::YesNo), forms::MessageAnswer::Yes);
  EXPECT_FALSE(fs::exists(transcript()));
}

}  // namespace
}  // namespace cofrix::app
