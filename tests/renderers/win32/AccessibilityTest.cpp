// A form's window as a screen reader and a keyboard meet it: read through the system's
// accessibility API, driven by keys posted as the keyboard would send them.
#include <windows.h>

#include <oleacc.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "renderers/win32/FormGeometry.h"
#include "renderers/win32/Win32Renderer.h"
#include "forms/Desktop.h"

namespace cofrix::renderers::win32 {
namespace {

using Microsoft::WRL::ComPtr;

VARIANT Child(long id) {
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

std::wstring Taken(BSTR text) {
  std::wstring taken = text != nullptr ? std::wstring(text, SysStringLen(text)) : L"";
  SysFreeString(text);
  return taken;
}

std::wstring NameOf(IAccessible& object, long id) {
  BSTR name = nullptr;
  object.get_accName(Child(id), &name);
  return Taken(name);
}

long NumberOf(HRESULT (IAccessible::*get)(VARIANT, VARIANT*), IAccessible& object, long id) {
  VARIANT answer;
  VariantInit(&answer);
  if (FAILED((object.*get)(Child(id), &answer)) || answer.vt != VT_I4) return -1;
  return answer.lVal;
}

long RoleOf(IAccessible& object, long id) { return NumberOf(&IAccessible::get_accRole, object, id); }
long StateOf(IAccessible& object, long id) {
  return NumberOf(&IAccessible::get_accState, object, id);
}

// The focus events the window raised, as a screen reader hooked to them receives them.
std::vector<std::pair<HWND, LONG>> focusEvents;

void CALLBACK RecordFocus(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                          DWORD) {
  if (object == OBJID_CLIENT) focusEvents.emplace_back(window, child);
}

// One row of each kind a person meets, and what nobody meets: a drag strip and a hidden
// button. Reading order: the box and its OK, the two icons, a text and a link, a picture
// and an unavailable button.
class AccessibilityTest : public testing::Test {
 protected:
  void SetUp() override {
    renderer_ = Win32Renderer::Create();
    if (renderer_ == nullptr) GTEST_SKIP() << "this session has no display";
    desktop_ = std::make_unique<forms::Desktop>(*renderer_);
    form_ = std::make_unique<forms::Form>(*desktop_, L"Prompt");
    form_->title = L"Senha para proteger a pasta";
    form_->width = 6000;
    form_->height = 3000;
    form_->left = 1500;
    form_->top = 1500;
    form_->keyPreview = true;
    form_->onKeyDown = [this](int key) { seen_.push_back(L"key " + std::to_wstring(key)); };

    Add(forms::ControlKind::Image, L"Strip", 0, 0, 6000, 200).onMouseDown = [](int) {};
    box_ = &Add(forms::ControlKind::TextBox, L"Text1", 300, 300, 2000, 300);
    box_->passwordChar = L'*';
    Describe(*box_, forms::Role::TextBox, L"Senha");
    ok_ = &Clickable(L"Image1", 2500, 280, forms::Role::Button, L"OK");
    Clickable(L"Icon1", 300, 900, forms::Role::Choice, L"Pasta amarela").chosen = true;
    Clickable(L"Icon2", 900, 900, forms::Role::Choice, L"Pasta azul");
    forms::Control& version = Add(forms::ControlKind::Label, L"Label1", 300, 1500, 1500, 300);
    version.caption = L"  Versão 1.0 |";
    Describe(version, forms::Role::Text);
    Clickable(L"Help", 2000, 1500, forms::Role::Link, L"Ajuda");
    Describe(Add(forms::ControlKind::PictureBox, L"Picture1", 300, 2100, 600, 300),
             forms::Role::Picture, L"Marca");
    cancel_ = &Clickable(L"Image4", 1500, 2100, forms::Role::Button, L"Cancelar");
    cancel_->SetEnabled(false);
    Clickable(L"Image5", 2500, 2100, forms::Role::Button, L"Escondido").visible = false;

    form_->onLoad = [this] { box_->SetFocus(); };
    form_->Show(forms::Modality::Modeless);
    window_ = renderer_->WindowOf(*form_);
    ASSERT_NE(window_, nullptr);
    edit_ = FindWindowExW(window_, nullptr, L"EDIT", nullptr);
    Settle();
    ASSERT_HRESULT_SUCCEEDED(AccessibleObjectFromWindow(
        window_, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible), &accessible_));
  }

  forms::Control& Add(forms::ControlKind kind, const wchar_t* name, float left, float top,
                      float width, float height) {
    forms::Control& control = form_->Add(kind, name);
    Place(control, left, top, width, height);
    return control;
  }

  forms::Control& Clickable(const wchar_t* name, float left, float top, forms::Role role,
                            const wchar_t* spoken) {
    forms::Control& control = Add(forms::ControlKind::Image, name, left, top, 450, 300);
    Describe(control, role, spoken);
    control.onClick = [this, spoken] { seen_.push_back(std::wstring(L"click ") + spoken); };
    return control;
  }

  void Settle() {
    for (int pass = 0; pass < 5; ++pass) desktop_->DoEvents();
  }

  // A key as the keyboard sends it: to the window that has the focus.
  void Press(WPARAM key) {
    HWND focus = GetFocus();
    ASSERT_NE(focus, nullptr);
    PostMessageW(focus, WM_KEYDOWN, key, 0);
    Settle();
  }

  void PressWithShift(WPARAM key) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    Press(key);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
  }

  long FocusedChild() {
    VARIANT focus;
    VariantInit(&focus);
    if (accessible_->get_accFocus(&focus) != S_OK || focus.vt != VT_I4) return -1;
    return focus.lVal;
  }

  std::unique_ptr<Win32Renderer> renderer_;
  std::unique_ptr<forms::Desktop> desktop_;
  std::unique_ptr<forms::Form> form_;
  forms::Control* box_ = nullptr;
  forms::Control* ok_ = nullptr;
  forms::Control* cancel_ = nullptr;
  HWND window_ = nullptr;
  HWND edit_ = nullptr;
  ComPtr<IAccessible> accessible_;
  std::vector<std::wstring> seen_;
};

constexpr long kBox = 1, kOk = 2, kYellow = 3, kText = 5, kHelp = 6, kCancel = 8;

TEST_F(AccessibilityTest, TheWindowNamesEachControlAPersonMeetsInReadingOrder) {
  EXPECT_EQ(NameOf(*accessible_.Get(), CHILDID_SELF), L"Senha para proteger a pasta");
  EXPECT_EQ(RoleOf(*accessible_.Get(), CHILDID_SELF), ROLE_SYSTEM_CLIENT);
  long count = 0;
  ASSERT_HRESULT_SUCCEEDED(accessible_->get_accChildCount(&count));
  ASSERT_EQ(count, 8);  // neither the strip nor the hidden button

  struct Expected {
    const wchar_t* name;
    long role;
    long state;  // the focus aside
  };
  const Expected expected[] = {
      {L"Senha", ROLE_SYSTEM_TEXT, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_PROTECTED},
      {L"OK", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE},
      {L"Pasta amarela", ROLE_SYSTEM_RADIOBUTTON, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED},
      {L"Pasta azul", ROLE_SYSTEM_RADIOBUTTON, STATE_SYSTEM_FOCUSABLE},
      {L"Versão 1.0", ROLE_SYSTEM_STATICTEXT, STATE_SYSTEM_READONLY},
      {L"Ajuda", ROLE_SYSTEM_LINK, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_LINKED},
      {L"Marca", ROLE_SYSTEM_GRAPHIC, STATE_SYSTEM_READONLY},
      {L"Cancelar", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_UNAVAILABLE},
  };
  for (long id = 1; id <= count; ++id) {
    SCOPED_TRACE(id);
    const Expected& row = expected[id - 1];
    EXPECT_EQ(NameOf(*accessible_.Get(), id), row.name);
    EXPECT_EQ(RoleOf(*accessible_.Get(), id), row.role);
    EXPECT_EQ(StateOf(*accessible_.Get(), id) & ~STATE_SYSTEM_FOCUSED, row.state);
    // Each is an element of this object, not an object of its own.
    IDispatch* child = nullptr;
    EXPECT_EQ(accessible_->get_accChild(Child(id), &child), S_FALSE);
  }
  BSTR name = nullptr;
  EXPECT_EQ(accessible_->get_accName(Child(count + 1), &name), E_INVALIDARG);

  // The model changes, the answers follow: another icon chosen, the cancel available.
  form_->Find(L"Icon1")->chosen = false;
  cancel_->SetEnabled(true);
  EXPECT_EQ(StateOf(*accessible_.Get(), kYellow), STATE_SYSTEM_FOCUSABLE);
  EXPECT_EQ(StateOf(*accessible_.Get(), kCancel), STATE_SYSTEM_FOCUSABLE);
}

TEST_F(AccessibilityTest, TheDefaultActionIsTheControlsClickWhereItHasOne) {
  EXPECT_HRESULT_SUCCEEDED(accessible_->accDoDefaultAction(Child(kOk)));
  EXPECT_HRESULT_SUCCEEDED(accessible_->accDoDefaultAction(Child(kHelp)));
  EXPECT_HRESULT_FAILED(accessible_->accDoDefaultAction(Child(kCancel)));  // unavailable
  EXPECT_HRESULT_FAILED(accessible_->accDoDefaultAction(Child(kText)));
  Settle();
  EXPECT_EQ(seen_, (std::vector<std::wstring>{L"click OK", L"click Ajuda"}));
  BSTR action = nullptr;
  ASSERT_EQ(accessible_->get_accDefaultAction(Child(kOk), &action), S_OK);
  EXPECT_EQ(Taken(action), L"Pressionar");
}

TEST_F(AccessibilityTest, PlacesOnTheScreenAreWhereTheControlsArePainted) {
  const int dpi = renderer_->Dpi();
  for (const auto& [id, control] : {std::pair{kBox, box_}, std::pair{kOk, ok_}}) {
    SCOPED_TRACE(id);
    RECT expected = ControlRect(*control, dpi);
    MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&expected), 2);
    long left = 0, top = 0, width = 0, height = 0;
    ASSERT_HRESULT_SUCCEEDED(accessible_->accLocation(&left, &top, &width, &height, Child(id)));
    EXPECT_EQ(left, expected.left);
    EXPECT_EQ(top, expected.top);
    EXPECT_EQ(width, expected.right - expected.left);
    EXPECT_EQ(height, expected.bottom - expected.top);
    VARIANT hit;
    ASSERT_HRESULT_SUCCEEDED(accessible_->accHitTest(left + width / 2, top + height / 2, &hit));
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, id);
  }
}

// The box keeps the system's own object (its text, its caret), under the model's name.
TEST_F(AccessibilityTest, TheTextBoxsOwnObjectCarriesTheModelsName) {
  ASSERT_NE(edit_, nullptr);
  ComPtr<IAccessible> box;
  ASSERT_HRESULT_SUCCEEDED(AccessibleObjectFromWindow(edit_, static_cast<DWORD>(OBJID_CLIENT),
                                                      __uuidof(IAccessible), &box));
  EXPECT_EQ(NameOf(*box.Get(), CHILDID_SELF), L"Senha");
  EXPECT_EQ(RoleOf(*box.Get(), CHILDID_SELF), ROLE_SYSTEM_TEXT);
}

TEST_F(AccessibilityTest, AnObjectHeldAfterItsWindowWentSaysSoInsteadOfReadingFreedMemory) {
  form_->Unload();
  long count = 0;
  EXPECT_EQ(accessible_->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(accessible_->accDoDefaultAction(Child(kOk)), CO_E_OBJNOTCONNECTED);
}

TEST_F(AccessibilityTest, TabWalksTheControlsAPersonCanActOnAndEnterOrSpaceClicks) {
  ASSERT_EQ(FocusedChild(), kBox);
  const HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, RecordFocus,
                      GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  focusEvents.clear();
  Press(VK_TAB);
  EXPECT_EQ(FocusedChild(), kOk);
  EXPECT_TRUE(StateOf(*accessible_.Get(), kOk) & STATE_SYSTEM_FOCUSED);
  ASSERT_NE(hook, nullptr);
  UnhookWinEvent(hook);
  // The system may announce the window's own focus first; the last word is the hot area's.
  ASSERT_FALSE(focusEvents.empty());
  EXPECT_EQ(focusEvents.back(), std::make_pair(window_, kOk));

  // On a hot area Enter and Space are its click, not the form's keys.
  Press(VK_RETURN);
  Press(VK_SPACE);
  EXPECT_EQ(seen_, (std::vector<std::wstring>{L"click OK", L"click OK"}));

  // Past the texts, the picture and the unavailable button, and round to the box again.
  const long forward[] = {kYellow, kYellow + 1, kHelp, kBox};
  for (long expected : forward) {
    Press(VK_TAB);
    EXPECT_EQ(FocusedChild(), expected);
  }
  EXPECT_EQ(GetFocus(), edit_);
  EXPECT_EQ(form_->focus(), box_);
  PressWithShift(VK_TAB);
  EXPECT_EQ(FocusedChild(), kHelp);

  // Back in the box Enter is the form's again, and a space is typed.
  Press(VK_TAB);
  seen_.clear();
  Press(VK_RETURN);
  SendMessageW(edit_, WM_CHAR, L' ', 0);
  Settle();
  EXPECT_EQ(seen_, (std::vector<std::wstring>{L"key 13"}));
  EXPECT_EQ(box_->text, L" ");
}

// A real button would click on Space's release as well: one press, one click.
TEST_F(AccessibilityTest, APushButtonTakesTheFocusItselfAndClicksOncePerKey) {
  forms::Form about(*desktop_, L"About");
  about.width = 3000;
  about.height = 1500;
  forms::Control& ok = about.Add(forms::ControlKind::CommandButton, L"Command1");
  Place(ok, 1500, 900, 1095, 360);
  ok.caption = L"OK";
  Describe(ok, forms::Role::Button);
  int clicks = 0;
  ok.onClick = [&] { ++clicks; };
  about.Show(forms::Modality::Modeless);
  HWND button = FindWindowExW(renderer_->WindowOf(about), nullptr, L"BUTTON", L"OK");
  SetFocus(renderer_->WindowOf(about));
  Press(VK_TAB);
  ASSERT_EQ(GetFocus(), button);
  for (WPARAM key : {VK_SPACE, VK_RETURN}) {
    Press(key);
    PostMessageW(button, WM_KEYUP, key, 0xC0000001);
    Settle();
  }
  EXPECT_EQ(clicks, 2);
}

TEST_F(AccessibilityTest, TheFocusMarkShowsOnlyOnceTheKeyboardMovedTheFocus) {
  const RECT ok = ControlRect(*ok_, renderer_->Dpi());
  // The top edge's first pixels: a dotted mark covers one of any two.
  auto edge = [&] {
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(window_);
    std::vector<COLORREF> pixels;
    for (int x = ok.left; x < ok.left + 4; ++x) pixels.push_back(GetPixel(dc, x, ok.top));
    ReleaseDC(window_, dc);
    return pixels;
  };
  const std::vector<COLORREF> plain = edge();
  // A screen reader's focus is no keyboard: nothing shows yet.
  ASSERT_HRESULT_SUCCEEDED(accessible_->accSelect(SELFLAG_TAKEFOCUS, Child(kOk)));
  EXPECT_EQ(FocusedChild(), kOk);
  EXPECT_EQ(edge(), plain);
  Press(VK_TAB);
  PressWithShift(VK_TAB);
  ASSERT_EQ(FocusedChild(), kOk);
  EXPECT_NE(edge(), plain);
}

TEST_F(AccessibilityTest, EscapeGoesToTheFormAndTakesTheWayOutTheFormNames) {
  Press(VK_ESCAPE);
  EXPECT_EQ(seen_, (std::vector<std::wstring>{L"key 27"}));
  form_->cancelControl = cancel_;
  Press(VK_ESCAPE);  // the way out is unavailable
  cancel_->SetEnabled(true);
  Press(VK_ESCAPE);
  EXPECT_EQ(seen_, (std::vector<std::wstring>{L"key 27", L"key 27", L"key 27", L"click Cancelar"}));
}

}  // namespace
}  // namespace cofrix::renderers::win32
