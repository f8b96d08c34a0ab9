#include "ui/Form1.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "password/SettingsStore.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "support/RecordingShell.h"
#include "support/ScopedRegistry.h"
#include "support/TestRegistry.h"
#include "system/RegistryAccess.h"
#include "forms/Desktop.h"
#include "forms/HeadlessRenderer.h"

namespace cofrix::ui {
namespace {

using Kind = forms::TranscriptRecord::Kind;

constexpr wchar_t kRestartNotice[] =
    L"A alteração do ícone terá efeito na próxima vez que o Windows for iniciado";
constexpr wchar_t kMissing[] = L"<missing>";

// The machine's class keys as a user without administrator rights meets them once
// refuseClasses is set: readable, while every change below HKEY_CLASSES_ROOT is refused.
class GuardedClassesRoot : public platform::Registry {
 public:
  static constexpr uint32_t kAccessDenied = 5;

  explicit GuardedClassesRoot(platform::Registry& inner) : inner_(inner) {}

  uint32_t OpenKey(platform::RegHandle parent, const std::string& subKey, uint32_t access,
                   platform::RegHandle* key) override {
    uint32_t result = inner_.OpenKey(parent, subKey, access, key);
    if (result == 0 && IsClassKey(parent)) classKeys_.insert(*key);
    return result;
  }
  uint32_t CreateKey(platform::RegHandle parent, const std::string& subKey,
                     platform::RegHandle* key) override {
    if (Refused(parent)) return kAccessDenied;
    uint32_t result = inner_.CreateKey(parent, subKey, key);
    if (result == 0 && IsClassKey(parent)) classKeys_.insert(*key);
    return result;
  }
  uint32_t CloseKey(platform::RegHandle key) override {
    classKeys_.erase(key);
    return inner_.CloseKey(key);
  }
  uint32_t DeleteKey(platform::RegHandle parent, const std::string& subKey) override {
    return Refused(parent) ? kAccessDenied : inner_.DeleteKey(parent, subKey);
  }
  uint32_t DeleteValue(platform::RegHandle key, const std::string& name) override {
    return Refused(key) ? kAccessDenied : inner_.DeleteValue(key, name);
  }
  uint32_t EnumKey(platform::RegHandle key, uint32_t index, std::string* name) override {
    return inner_.EnumKey(key, index, name);
  }
  uint32_t EnumValue(platform::RegHandle key, uint32_t index, std::string* name,
                     platform::RegValue* value) override {
    return inner_.EnumValue(key, index, name, value);
  }
  uint32_t QueryValue(platform::RegHandle key, const std::string& name,
                      platform::RegValue* value) override {
    return inner_.QueryValue(key, name, value);
  }
  uint32_t SetValue(platform::RegHandle key, const std::string& name,
                    const platform::RegValue& value) override {
    return Refused(key) ? kAccessDenied : inner_.SetValue(key, name, value);
  }

  bool refuseClasses = false;

 private:
  bool IsClassKey(platform::RegHandle key) const {
    return key == platform::hkey::kClassesRoot || classKeys_.count(key) != 0;
  }
  bool Refused(platform::RegHandle key) const { return refuseClasses && IsClassKey(key); }

  platform::Registry& inner_;
  std::set<platform::RegHandle> classKeys_;
};

class Form1Test : public testing::Test {
 protected:
  std::unique_ptr<Form1> MakeWindow(forms::Desktop& onDesktop,
                                    update::ProgramVersion version = {1, 0, 0}) {
    return std::make_unique<Form1>(
        onDesktop, Form1Context{state, registry, shell, L"C:\\Apps", version,
                                [this] { ShowChangePassword(); }, [this] { ++aboutShown; }});
  }

  // Shows a fresh window with a script of answers; the texts of the messages it showed.
  std::vector<std::wstring> Run(const std::wstring& script) {
    window = MakeWindow(desktop);
    const size_t earlier = renderer.transcript().size();
    EXPECT_TRUE(renderer.Feed(script));
    window->Show();
    EXPECT_FALSE(window->form().IsLoaded());
    std::vector<std::wstring> messages;
    for (size_t i = earlier; i < renderer.transcript().size(); ++i) {
      const forms::TranscriptRecord& record = renderer.transcript()[i];
      EXPECT_NE(record.kind, Kind::Error) << platform::WideToUtf8(record.reason);
      if (record.kind != Kind::Message) continue;
      EXPECT_EQ(record.caption, L"Cofrix");
      EXPECT_EQ(record.buttons, L"ok");
      EXPECT_EQ(record.icon, L"none");
      messages.push_back(record.text);
    }
    return messages;
  }

  void ShowChangePassword() {
    ++changePasswordShown;
    EXPECT_TRUE(window->form().IsShown());
  }

  std::wstring ShellIcon() { return registry.ReadString(kProtectedFolderIconKey, L"", kMissing); }
  std::wstring SavedIndex() {
    return registry.ReadString(password::kSettingsKey, L"Index", kMissing);
  }
  // The icon numbers whose hot area shows its highlight.
  std::vector<int> Highlighted() const {
    std::vector<int> shown;
    for (int i = 1; i <= Form1::kIconCount; ++i) {
      const forms::Picture& picture = window->form().Find(L"Image1", i)->picture;
      if (picture.empty()) continue;
      EXPECT_EQ(picture.id, form1skin::kHighlight[i - 1].id);
      shown.push_back(i);
    }
    return shown;
  }

  test::TestRegistry backing;
  test::ScopedRegistry scoped{backing.registry(), backing.scope()};
  GuardedClassesRoot guarded{scoped};
  system::clsRegistryAccess registry{guarded, platform::HostPlatform().files};
  test::RecordingShell shell;
  common::GlobalState state;
  forms::HeadlessRenderer renderer;
  forms::Desktop desktop{renderer};
  std::unique_ptr<Form1> window;
  int changePasswordShown = 0;
  int aboutShown = 0;
};

TEST_F(Form1Test, LoadHighlightsTheAppliedIconAndShowsTheVersion) {
  struct Case {
    int16_t applied;
    update::ProgramVersion version;
    const wchar_t* label;
  };
  const Case cases[] = {{1, {1, 0, 0}, L"1.0"}, {2, {1, 0, 12}, L"1.0.12"},
                        {3, {2, 5, 0}, L"2.5"}, {4, {1, 0, 5}, L"1.0.5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.applied);
    state.IconIndex = c.applied;
    window = MakeWindow(desktop, c.version);
    desktop.Load(window->form());
    EXPECT_EQ(Highlighted(), std::vector<int>{c.applied});
    EXPECT_EQ(window->SelectedIconIndex(), c.applied);
    EXPECT_EQ(window->form().Find(L"Label3")->caption, c.label);
    for (const wchar_t* label : {L"Label2", L"Label5"}) {
      EXPECT_EQ(window->form().Find(label)->mouseIcon.id, form1skin::kHandCursor.id);
    }
    window->form().Unload();
  }
}

TEST_F(Form1Test, EachIconChosenAndAppliedReachesTheStateTheSettingAndTheShell) {
  for (int16_t chosen = 1; chosen <= Form1::kIconCount; ++chosen) {
    SCOPED_TRACE(chosen);
    state.IconIndex = 3;
    registry.WriteString(kProtectedFolderIconKey, L"", L"\"C:\\Old\\icon2.ico\"");
    const std::wstring script = L"click Image1(" + std::to_wstring(chosen) + L")\nclick Image3";
    const auto messages = Run(chosen == 3 ? script : script + L"\nok");

    EXPECT_EQ(messages, std::vector<std::wstring>(chosen == 3 ? 0 : 1, kRestartNotice));
    EXPECT_EQ(state.IconIndex, chosen);
    EXPECT_EQ(SavedIndex(), std::to_wstring(chosen));
    if (chosen == 1) {
      EXPECT_FALSE(registry.KeyExists(kProtectedFolderIconKey));
    } else {
      EXPECT_EQ(ShellIcon(), L"\"C:\\Apps\\icon" + std::to_wstring(chosen) + L".ico\"");
    }
  }
}

TEST_F(Form1Test, OnlyTheLastChoiceStaysHighlightedAndIsApplied) {
  EXPECT_EQ(Run(L"click Image1(2)\nclick Image1(4)\nclick Image3\nok"),
            std::vector<std::wstring>{kRestartNotice});
  EXPECT_EQ(Highlighted(), std::vector<int>{4});
  EXPECT_EQ(ShellIcon(), L"\"C:\\Apps\\icon4.ico\"");
  EXPECT_EQ(renderer.answersLeft(), 0u);
}

TEST_F(Form1Test, ChoosingTheHighlightedIconRepaintsNothing) {
  Run(L"click Image1(3)\nclick Image3");
  // Each pass over pending events moves the headless clock; a new choice makes one.
  EXPECT_EQ(renderer.Seconds(), 0.0);
  Run(L"click Image1(2)\nclick Image1(2)\nclick Image3\nok");
  EXPECT_EQ(renderer.Seconds(), 0.001);
}

TEST_F(Form1Test, OkWithoutAChangeStillRewritesTheShellIconAndTheSetting) {
  state.IconIndex = 2;
  registry.WriteString(kProtectedFolderIconKey, L"", L"edited by hand");
  EXPECT_TRUE(Run(L"click Image3").empty());
  EXPECT_EQ(ShellIcon(), L"\"C:\\Apps\\icon2.ico\"");
  EXPECT_EQ(SavedIndex(), L"2");

  // Icon 1 removes the whole key, subkeys included, and a missing key is no error.
  state.IconIndex = 1;
  registry.WriteString(kProtectedFolderIconKey, L"", L"\"C:\\Apps\\icon2.ico\"");
  registry.CreateKey(std::wstring(kProtectedFolderIconKey) + L"\\Extra");
  for (int run = 0; run < 2; ++run) {
    EXPECT_TRUE(Run(L"click Image3").empty());
    EXPECT_FALSE(registry.KeyExists(kProtectedFolderIconKey));
    EXPECT_EQ(SavedIndex(), L"1");
  }
}

TEST_F(Form1Test, ARefusedShellIconIsSilentAndTheChoiceIsKeptAnyway) {
  for (int16_t chosen : {int16_t{4}, int16_t{1}}) {
    SCOPED_TRACE(chosen);
    state.IconIndex = 3;
    guarded.refuseClasses = false;
    registry.WriteString(kProtectedFolderIconKey, L"", L"\"C:\\Apps\\icon3.ico\"");
    guarded.refuseClasses = true;
    const auto messages =
        Run(L"click Image1(" + std::to_wstring(chosen) + L")\nclick Image3\nok");
    EXPECT_EQ(messages, std::vector<std::wstring>{kRestartNotice});
    EXPECT_EQ(ShellIcon(), L"\"C:\\Apps\\icon3.ico\"");
    EXPECT_EQ(state.IconIndex, chosen);
    EXPECT_EQ(SavedIndex(), std::to_wstring(chosen));
  }
}

TEST_F(Form1Test, ClosedWithoutOkNothingIsApplied) {
  EXPECT_TRUE(Run(L"click Image1(4)").empty());
  EXPECT_EQ(state.IconIndex, 3);
  EXPECT_EQ(SavedIndex(), kMissing);
  EXPECT_FALSE(registry.KeyExists(kProtectedFolderIconKey));
  ASSERT_FALSE(renderer.transcript().empty());
  EXPECT_EQ(renderer.transcript().back().kind, Kind::Close);
  EXPECT_EQ(renderer.transcript().back().form, L"Form1");
}

TEST_F(Form1Test, TheButtonsShowTheirPressedFaceOnlyWhileTheMouseIsDown) {
  window = MakeWindow(desktop);
  desktop.Load(window->form());
  for (auto [button, face] : {std::pair{L"Image3", L"Image5"}, std::pair{L"Image2", L"Image6"}}) {
    forms::Control& hotArea = *window->form().Find(button);
    hotArea.onMouseDown(forms::mouse::kLeft);
    EXPECT_EQ(hotArea.picture.id, window->form().Find(face)->picture.id);
    EXPECT_FALSE(hotArea.picture.empty());
    hotArea.onMouseUp(forms::mouse::kLeft);
    EXPECT_TRUE(hotArea.picture.empty());
  }
  window->form().Unload();
}

TEST_F(Form1Test, ChangePasswordAboutAndHelpOpenOverTheWindowThatStays) {
  shell.succeeds = false;
  EXPECT_TRUE(Run(L"click Image2\nclick Label2\nclick Label5\nclick Label5\nclick Image3").empty());
  EXPECT_EQ(changePasswordShown, 1);
  EXPECT_EQ(aboutShown, 1);
  EXPECT_EQ(shell.helpFiles, std::vector<std::wstring>(2, L"C:\\Apps\\Cofrix.chm"));
  EXPECT_TRUE(shell.explored.empty());
}

// A screen reader and the terminal tell which icon is chosen from the icon itself.
TEST_F(Form1Test, TheChosenIconIsTheOneMarkedChosen) {
  state.IconIndex = 2;
  window = MakeWindow(desktop);
  desktop.Load(window->form());
  auto chosen = [this] {
    std::vector<int> marked;
    for (int i = 1; i <= Form1::kIconCount; ++i) {
      if (window->form().Find(L"Image1", i)->chosen) marked.push_back(i);
    }
    return marked;
  };
  EXPECT_EQ(chosen(), std::vector<int>{2});
  window->form().Find(L"Image1", 4)->onClick();
  EXPECT_EQ(chosen(), std::vector<int>{4});
  EXPECT_EQ(Highlighted(), std::vector<int>{4});
  window->form().Unload();
}

TEST_F(Form1Test, WindowsNotYetProvidedLeaveTheMainWindowAsItWas) {
  window = std::make_unique<Form1>(
      desktop, Form1Context{state, registry, shell, L"C:\\Apps", {1, 0, 0}, {}, {}});
  ASSERT_TRUE(renderer.Feed(L"click Image2\nclick Label2\nclick Image3"));
  window->Show();
  EXPECT_EQ(renderer.answersLeft(), 0u);
  EXPECT_FALSE(window->form().IsLoaded());
}

TEST_F(Form1Test, At120DpiTheWindowFitsItsPictureAndTheIconsMoveWithIt) {
  forms::HeadlessRenderer wide{forms::HeadlessRenderer::Options{120, {1280, 1024}}};
  forms::Desktop wideDesktop{wide};
  // A window of its own, which goes before the desktop it was made on.
  const std::unique_ptr<Form1> wideWindow = MakeWindow(wideDesktop);
  wideDesktop.Load(wideWindow->form());
  const forms::Form& form = wideWindow->form();
  EXPECT_FLOAT_EQ(form.width, 480 * 12);
  EXPECT_FLOAT_EQ(form.height, 288 * 12);
  const forms::Control& icon = *form.Find(L"Image1", 1);
  EXPECT_FLOAT_EQ(icon.top, 1536);
  EXPECT_FLOAT_EQ(icon.left, 408);
  EXPECT_FLOAT_EQ(form.Find(L"Label3")->fontSize, 8.25f * 0.8f);
  wideWindow->form().Unload();
}

}  // namespace
}  // namespace cofrix::ui
