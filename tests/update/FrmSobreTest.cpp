// The About window: its version label, the edition that hides the links, the support page,
// and the update check up to the installer window.
#include "update/FrmSobre.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "update/UpdateSettings.h"
#include "update/UpdateWindowHarness.h"

namespace cofrix::update {
namespace {

constexpr char kRequest[] = "/update.php?prog=Cofrix";
constexpr wchar_t kEditionKey[] = L"HKLM\\Software\\Talvex\\Cofrix";

class FrmSobreTest : public testing::Test, public test::UpdateWindowHarness {
 protected:
  void Offer(const std::string& version) {
    const std::wstring installer = server.Url("/setup.exe");
    server.Serve(kRequest, test::Ok("!*!Nova versão!*!" + version + "!*!" +
                                    std::string(installer.begin(), installer.end()) + "!*!"));
  }

  bool Shows(FrmSobre& window, const wchar_t* name) { return window.form().Find(name)->visible; }
};

// The window's size is its client area's, where the controls lie: the OK button at the
// bottom right is not cut off by the border and caption bar.
TEST_F(FrmSobreTest, TheClientAreaHoldsEveryControl) {
  FrmSobre window(desktop, Context());
  const forms::Form& form = window.form();
  EXPECT_EQ(form.ScaleWidth(), 430 * 15);
  EXPECT_EQ(form.ScaleHeight(), 189 * 15);
  for (const auto& control : form.controls()) {
    if (!control->visible) continue;
    SCOPED_TRACE(testing::Message() << control->name().name);
    EXPECT_LE(control->left + control->width, form.ScaleWidth());
    EXPECT_LE(control->top + control->height, form.ScaleHeight());
  }
}

TEST_F(FrmSobreTest, TheVersionShowsItsRevisionOnlyWhenNotZero) {
  const std::pair<ProgramVersion, std::wstring> cases[] = {
      {{1, 5, 0}, L"Talvex - Cofrix  1.5"},
      {{1, 5, 2}, L"Talvex - Cofrix  1.5.2"},
  };
  for (const auto& [version, label] : cases) {
    UpdateWindowContext context = Context();
    context.version = version;
    FrmSobre window(desktop, context);
    desktop.Load(window.form());
    EXPECT_EQ(window.form().Find(L"Label1")->caption, label);
    EXPECT_EQ(window.form().caption, L" Sobre o Cofrix");
    desktop.Unload(window.form());
  }
}

TEST_F(FrmSobreTest, ThePartnerEditionHidesBothLinksAndAnyOtherValueShowsThem) {
  const std::pair<std::optional<std::wstring>, bool> cases[] = {
      {kPartnerEditionCode, false}, {L"ps", true}, {L"http://talvex.example", true},
      {L"", true}, {std::nullopt, true},
  };
  for (const auto& [edition, shown] : cases) {
    SCOPED_TRACE(testing::Message() << (edition ? "a value" : "no value"));
    registryAccess.KillValue(kEditionKey, L"Url");
    if (edition) registryAccess.WriteString(kEditionKey, L"Url", *edition);
    FrmSobre window(desktop, Context());
    desktop.Load(window.form());
    EXPECT_EQ(Shows(window, L"Label7"), shown);
    EXPECT_EQ(Shows(window, L"Label10"), shown);
    desktop.Unload(window.form());
  }
}

TEST_F(FrmSobreTest, TheSupportLinkOpensTheMakersPageAndOkCloses) {
  FrmSobre window(desktop, Context());
  renderer.Feed(L"click Label7\nclick Command1");
  window.Show();
  EXPECT_EQ(shell.webAddresses, std::vector<std::wstring>{
                                    MakerSite() + L"/html/suporte.php?programa=Cofrix"});
  EXPECT_TRUE(shell.explored.empty());
  EXPECT_FALSE(window.form().IsLoaded());
  EXPECT_EQ(renderer.answersLeft(), 0u);
}

TEST_F(FrmSobreTest, NoHigherVersionOrNoAnswerIsOnlyAMessage) {
  const std::pair<test::Reply, std::wstring> cases[] = {
      {test::Ok("!*!Nova!*!1.5.0!*!https://x.example/s.exe!*!"),
       L"Você já está utilizando a versão mais recente do Cofrix"},
      {test::Ok("<html>manutenção</html>"), L"Não foi possível conectar ao servidor"},
  };
  for (const auto& [reply, message] : cases) {
    server.Serve(kRequest, reply);
    FrmSobre window(desktop, Context());
    renderer.Feed(L"click Label10\nok\nclick Command1");
    window.Show();
    EXPECT_EQ(Messages().back(), message);
    EXPECT_EQ(renderer.answersLeft(), 0u);  // OK was enabled again and closed the window
  }
}

TEST_F(FrmSobreTest, AnAcceptedOfferOpensTheInstallerWindowAndEndsTheProgram) {
  Offer("1.6.0");
  PublishInstaller("/setup.exe", test::vectors::kSigned);
  FrmSobre window(desktop, Context());
  onEnd = [&] { desktop.Unload(window.form()); };
  renderer.Feed(L"click Label10\nno\nclick Label10\nyes\nok");
  window.Show();

  EXPECT_EQ(Messages(), (std::vector<std::wstring>{
                            L"Você está utilizando a versão 1.5\r\n\r\n"
                            L"Deseja atualizar para a versão 1.6.0 agora?",
                            L"Você está utilizando a versão 1.5\r\n\r\n"
                            L"Deseja atualizar para a versão 1.6.0 agora?",
                            L"O Cofrix será fechado para que a atualização seja feita."}));
  EXPECT_EQ(endedWith, 1);
  ASSERT_EQ(shell.startedPrograms.size(), 1u);
  // In a folder of its own in the work root.
  EXPECT_TRUE(
      shell.startedPrograms[0].starts_with(test::WindowsPathOf(workRoot.path()) + L"\\Cofrix-"));
  EXPECT_TRUE(shell.startedPrograms[0].ends_with(L"\\Cofrix.exe"));
}

// The window events of the check, with a click on "Atualizar" once the server has the
// request: the click a user makes while the check runs.
class ClickDuringCheck : public platform::EventPump {
 public:
  ClickDuringCheck(forms::Desktop& desktop, test::LoopbackServer& server)
      : desktop_(desktop), server_(server) {}
  void ProcessPendingEvents() override {
    desktop_.DoEvents();
    if (window == nullptr || clicked || server_.Requests().empty()) return;
    clicked = true;
    pointerDuringCheck = desktop_.screenPointer();
    window->form().Find(L"Label10")->onClick();
  }

  FrmSobre* window = nullptr;
  bool clicked = false;
  std::optional<forms::ScreenPointer> pointerDuringCheck;

 private:
  forms::Desktop& desktop_;
  test::LoopbackServer& server_;
};

TEST_F(FrmSobreTest, AClickDuringTheCheckIsIgnoredAndTheHourglassLastsTheCheck) {
  server.Serve(kRequest, test::Ok("!*!Nova!*!1.5.0!*!https://x.example/s.exe!*!"));
  ClickDuringCheck events(desktop, server);
  FrmSobre window(desktop, Context(nullptr, &events));
  events.window = &window;
  renderer.Feed(L"click Label10\nok\nclick Label10\nok\nclick Command1");
  window.Show();

  EXPECT_TRUE(events.clicked);
  EXPECT_EQ(events.pointerDuringCheck, forms::ScreenPointer::Hourglass);
  // The check clicked twice over asked once and got its answer; the next click still works.
  EXPECT_EQ(server.Requests().size(), 2u);
  std::vector<std::wstring> seen;
  for (const forms::TranscriptRecord& record : renderer.transcript()) {
    if (record.kind == forms::TranscriptRecord::Kind::Pointer) seen.push_back(record.pointer);
    if (record.kind == forms::TranscriptRecord::Kind::Message) seen.push_back(record.text);
  }
  const std::wstring newest = L"Você já está utilizando a versão mais recente do Cofrix";
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"hourglass", L"default", newest, L"hourglass",
                                             L"default", newest}));
  EXPECT_EQ(desktop.screenPointer(), forms::ScreenPointer::Default);
  EXPECT_EQ(renderer.answersLeft(), 0u);
}

TEST_F(FrmSobreTest, AFailedUpdateLeavesTheAboutWindowUsableForAFreshTry) {
  Offer("2.0.0");
  FrmSobre window(desktop, Context());
  renderer.Feed(L"click Label10\nyes\nok\nclick Label10\nyes\nok\nclick Command1");
  window.Show();

  const std::wstring failed = std::wstring(L"Não foi possivel fazer o download da atualização") +
                              L"\r\rTente novamente mais tarde ou faça o download no site " +
                              MakerSite();
  const std::vector<std::wstring> messages = Messages();
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[1], failed);
  EXPECT_EQ(messages[3], failed);
  // Each try had its own installer window, which asked the server again.
  size_t installerWindows = 0;
  for (const forms::TranscriptRecord& record : renderer.transcript()) {
    if (record.kind == forms::TranscriptRecord::Kind::Show && record.form == L"FrmUp") {
      ++installerWindows;
    }
  }
  EXPECT_EQ(installerWindows, 2u);
  EXPECT_FALSE(endedWith);
  EXPECT_FALSE(window.form().IsLoaded());
}

}  // namespace
}  // namespace cofrix::update
