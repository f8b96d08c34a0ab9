#include "renderers/win32/FormWindow.h"

#include <windowsx.h>

#include <algorithm>

#include "renderers/win32/FormGeometry.h"
#include "forms/Accessible.h"

namespace cofrix::renderers::win32 {
namespace {

// The first id of the EDIT and BUTTON children; ids only tell their notices apart.
constexpr int kFirstBoxId = 100;

forms::InputEvent MouseEvent(forms::InputEvent::Kind kind, const std::wstring& control) {
  forms::InputEvent event;
  event.kind = kind;
  event.control = control;
  return event;
}

POINT ClientPoint(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

}  // namespace

FormWindow::FormWindow(forms::Form& form, HWND owner, int dpi, PictureResources& pictures,
                       const forms::ScreenPointer& screenPointer, Post post)
    : form_(form),
      dpi_(dpi),
      pictures_(pictures),
      screenPointer_(screenPointer),
      post_(std::move(post)) {
  const WindowStyles styles = StylesFor(form);
  placed_ = WindowRect(form, dpi);
  caption_ = form.caption;
  topMost_ = form.topMost;
  // The window procedure takes ownership of the handle as soon as the window exists.
  CreateWindowExW(styles.exStyle, kFormWindowClass, caption_.c_str(), styles.style,
                  placed_.left, placed_.top, placed_.right - placed_.left,
                  placed_.bottom - placed_.top, owner, nullptr, GetModuleHandleW(nullptr),
                  this);
  if (!window_) return;
  int id = kFirstBoxId;
  for (const auto& control : form.controls()) {
    if (control->kind() == forms::ControlKind::TextBox) {
      boxes_.push_back(std::make_unique<EditBox>(window_.get(), *control, id++));
    } else if (control->kind() == forms::ControlKind::CommandButton) {
      buttons_.push_back(std::make_unique<PushButton>(window_.get(), *control, id++));
    }
  }
}

FormWindow::~FormWindow() {
  if (!window_) return;
  // Whatever the destruction sends from here on is not this object's business.
  SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
  if (accessible_ != nullptr) {
    // A screen reader may hold the object longer than the window lives.
    accessible_->Disconnect();
    CoDisconnectObject(accessible_, 0);
    accessible_->Release();
  }
  boxes_.clear();
  buttons_.clear();
  window_.reset();
}

void FormWindow::Show() {
  if (!window_) return;
  Sync();
  ShowWindow(window_.get(), SW_SHOW);
  SetForegroundWindow(window_.get());
  FocusModelBox();
  UpdateWindow(window_.get());
}

void FormWindow::Sync() {
  HWND window = window_.get();
  if (window == nullptr) return;
  const RECT rect = WindowRect(form_, dpi_);
  if (!EqualRect(&rect, &placed_)) {
    placed_ = rect;
    SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (form_.caption != caption_) {
    caption_ = form_.caption;
    SetWindowTextW(window, caption_.c_str());
  }
  if (form_.topMost != topMost_) {
    topMost_ = form_.topMost;
    SetWindowPos(window, topMost_ ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  for (const auto& box : boxes_) box->Sync(dpi_, fonts_);
  for (const auto& button : buttons_) button->Sync(dpi_, fonts_);
  if (form_.focus() != focused_) {
    focused_ = form_.focus();
    if (GetActiveWindow() == window) FocusModelBox();
  }
  std::wstring scene = Scene();
  if (scene != scene_) {
    scene_ = std::move(scene);
    InvalidateRect(window, nullptr, FALSE);
  }
}

void FormWindow::Drag() {
  HWND window = window_.get();
  // The system's move follows a held button; once it is up there is nothing to follow.
  if (window == nullptr || (GetKeyState(VK_LBUTTON) & 0x8000) == 0) return;
  pressed_.reset();
  ReleaseCapture();
  SendMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
  // The window is where the user left it: the model follows, so the next Sync keeps it.
  RECT moved{};
  GetWindowRect(window, &moved);
  form_.left = PixelsToTwips(moved.left, dpi_);
  form_.top = PixelsToTwips(moved.top, dpi_);
  placed_ = WindowRect(form_, dpi_);
}

LRESULT CALLBACK FormWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = UniqueWindow(window);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // Destroyed from outside (its owner went): the handle is no longer ours to destroy.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_.release();
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return self->Handle(message, wParam, lParam);
}

LRESULT FormWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = window_.get();
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_PAINT:
      Paint();
      return 0;
    case WM_LBUTTONDOWN:
      OnButtonDown(ClientPoint(lParam));
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(ClientPoint(lParam));
      return 0;
    case WM_CAPTURECHANGED:
      pressed_.reset();
      return 0;
    case WM_SETCURSOR:
      // Children ask their parent first, so the hourglass covers them too.
      if (screenPointer_ == forms::ScreenPointer::Hourglass) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      if (reinterpret_cast<HWND>(wParam) == window && LOWORD(lParam) == HTCLIENT &&
          OnSetCursor()) {
        return TRUE;
      }
      break;
    case WM_CTLCOLOREDIT:
      if (EditBox* box = BoxOf(reinterpret_cast<HWND>(lParam))) {
        return reinterpret_cast<LRESULT>(box->Colours(reinterpret_cast<HDC>(wParam)));
      }
      break;
    case WM_COMMAND:
      OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && form_.focus() != nullptr) {
        FocusModelBox();
        return 0;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The focus mark shows only while the window has the focus.
      if (hotArea_ != nullptr) InvalidateRect(window, nullptr, FALSE);
      break;
    case WM_GETOBJECT:
      if (LRESULT answer = AnswerGetObject(wParam, lParam); answer != 0) return answer;
      break;
    case WM_CLOSE: {
      // The model decides whether and how the form goes.
      forms::InputEvent event;
      event.kind = forms::InputEvent::Kind::Close;
      post_(event);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void FormWindow::OnButtonDown(POINT client) {
  SetCapture(window_.get());
  const forms::Control* control = ControlAt(form_, client, dpi_);
  if (control == nullptr) return;
  pressed_ = control->name().Text();
  post_(MouseEvent(forms::InputEvent::Kind::MouseDown, *pressed_));
}

void FormWindow::OnButtonUp(POINT client) {
  // Taken before the capture goes, whose loss forgets it.
  std::optional<std::wstring> pressed = std::exchange(pressed_, std::nullopt);
  if (GetCapture() == window_.get()) ReleaseCapture();
  if (!pressed) return;
  post_(MouseEvent(forms::InputEvent::Kind::MouseUp, *pressed));
  // A click is a release over the control the button went down on.
  const forms::Control* control = ControlAt(form_, client, dpi_);
  if (control != nullptr && control->name().Text() == *pressed) {
    post_(MouseEvent(forms::InputEvent::Kind::Click, *pressed));
  }
}

bool FormWindow::OnSetCursor() {
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(window_.get(), &point);
  const forms::Control* control = ControlAt(form_, point, dpi_);
  if (control == nullptr || control->mouseIcon.empty()) return false;
  SetCursor(pictures_.Cursor(control->mouseIcon));
  return true;
}

void FormWindow::OnCommand(HWND child, WORD notice) {
  if (EditBox* box = BoxOf(child)) {
    OnEditNotice(*box, notice);
    return;
  }
  for (const auto& button : buttons_) {
    if (button->window() == child && notice == BN_CLICKED) {
      post_(MouseEvent(forms::InputEvent::Kind::Click, button->control().name().Text()));
    }
  }
}

void FormWindow::OnEditNotice(EditBox& box, WORD notice) {
  if (notice == EN_SETFOCUS) ForgetHotArea();
  if (box.settingText() || (notice != EN_CHANGE && notice != EN_SETFOCUS)) return;
  forms::InputEvent event;
  event.kind = forms::InputEvent::Kind::Edit;
  event.control = box.control().name().Text();
  post_(event);
}

std::wstring FormWindow::BoxText(const std::wstring& control) const {
  for (const auto& box : boxes_) {
    if (box->control().name().Text() == control) return box->Text();
  }
  return {};
}

EditBox* FormWindow::BoxOf(HWND window) const {
  for (const auto& box : boxes_) {
    if (box->window() == window) return box.get();
  }
  return nullptr;
}

void FormWindow::FocusModelBox() {
  for (const auto& box : boxes_) {
    if (&box->control() == form_.focus()) {
      SetFocus(box->window());
      return;
    }
  }
}

void FormWindow::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_.get(), &paint);
  RECT client{};
  GetClientRect(window_.get(), &client);
  painter_.Paint(dc, form_, SIZE{client.right, client.bottom}, dpi_);
  const forms::Control* focused = FocusedHotArea();
  if (keyboardUsed_ && focused != nullptr && GetFocus() == window_.get()) {
    RECT mark = ControlRect(*focused, dpi_);
    DrawFocusRect(dc, &mark);
  }
  EndPaint(window_.get(), &paint);
}

const forms::Control* FormWindow::KeyboardFocus() const {
  HWND focus = GetFocus();
  if (focus == nullptr) return nullptr;
  if (const EditBox* box = BoxOf(focus)) return &box->control();
  return FocusedHotArea();
}

const forms::Control* FormWindow::FocusedHotArea() const {
  HWND focus = GetFocus();
  const forms::Control* control = focus == window_.get() ? hotArea_ : nullptr;
  for (const auto& button : buttons_) {
    if (button->window() == focus) control = &button->control();
  }
  return control != nullptr && forms::CanAct(*control) ? control : nullptr;
}

void FormWindow::ForgetHotArea() {
  if (hotArea_ == nullptr) return;
  hotArea_ = nullptr;
  InvalidateRect(window_.get(), nullptr, FALSE);
}

void FormWindow::FocusControl(forms::Control& control) {
  // A child window tells of its own focus: the box to the model (EN_SETFOCUS), both to a
  // screen reader, and a push button draws its own mark.
  for (const auto& box : boxes_) {
    if (&box->control() == &control) {
      SetFocus(box->window());
      return;
    }
  }
  for (const auto& button : buttons_) {
    if (&button->control() == &control) {
      ForgetHotArea();
      SetFocus(button->window());
      return;
    }
  }
  hotArea_ = &control;
  SetFocus(window_.get());
  InvalidateRect(window_.get(), nullptr, FALSE);
  NotifyWinEvent(EVENT_OBJECT_FOCUS, window_.get(), OBJID_CLIENT, ChildIdOf(form_, &control));
}

void FormWindow::Click(const forms::Control& control) {
  post_(MouseEvent(forms::InputEvent::Kind::Click, control.name().Text()));
}

void FormWindow::MoveFocus(bool backwards) {
  std::vector<forms::Control*> actable = forms::PresentedControls(form_);
  std::erase_if(actable, [](const forms::Control* control) { return !forms::CanAct(*control); });
  if (actable.empty()) return;
  const size_t count = actable.size();
  auto at = std::find(actable.begin(), actable.end(), KeyboardFocus());
  size_t next = backwards ? count - 1 : 0;
  if (at != actable.end()) {
    const auto current = static_cast<size_t>(at - actable.begin());
    next = backwards ? (current + count - 1) % count : (current + 1) % count;
  }
  FocusControl(*actable[next]);
}

bool FormWindow::TakeKey(HWND target, WPARAM key) {
  if (key == VK_TAB) {
    keyboardUsed_ = true;
    MoveFocus((GetKeyState(VK_SHIFT) & 0x8000) != 0);
    return true;
  }
  if (key != VK_RETURN && key != VK_SPACE) return false;
  // In a text box Enter keeps its meaning (the form's) and Space is typed.
  const forms::Control* focused = FocusedHotArea();
  if (focused == nullptr || BoxOf(target) != nullptr) return false;
  keyboardUsed_ = true;
  Click(*focused);
  return true;
}

void FormWindow::Escape() {
  if (form_.cancelControl != nullptr && forms::CanAct(*form_.cancelControl)) {
    Click(*form_.cancelControl);
  }
}

LRESULT FormWindow::AnswerGetObject(WPARAM wParam, LPARAM lParam) {
  if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) return 0;
  if (accessible_ == nullptr) accessible_ = new FormAccessible(*this);
  const LRESULT answer = LresultFromObject(__uuidof(IAccessible), wParam, accessible_);
  return answer > 0 ? answer : 0;
}

// What the painter draws, as text: a change anywhere in it means a repaint.
std::wstring FormWindow::Scene() const {
  std::wstring scene = form_.picture.id;
  auto add = [&scene](const std::wstring& part) {
    scene += L'|';
    scene += part;
  };
  auto number = [&add](float twips) { add(std::to_wstring(static_cast<int>(twips))); };
  if (form_.backColor) add(std::to_wstring(*form_.backColor));
  for (const auto& control : form_.controls()) {
    if (!control->visible || control->kind() == forms::ControlKind::TextBox ||
        control->kind() == forms::ControlKind::CommandButton) {
      add(L"-");
      continue;
    }
    for (float value : {control->left, control->top, control->width, control->height,
                        control->x1, control->y1, control->x2, control->y2,
                        control->fontSize}) {
      number(value);
    }
    add(control->picture.id);
    add(control->caption);
    add(std::to_wstring(control->foreColor));
    add(std::to_wstring(reinterpret_cast<uintptr_t>(control->drawing.get())));
  }
  return scene;
}

}  // namespace cofrix::renderers::win32
