#include "renderers/win32/Win32Renderer.h"

#include <algorithm>
#include <cmath>

#include "renderers/win32/GdiObjects.h"
#include "forms/Form.h"

namespace cofrix::renderers::win32 {
namespace {

int ScreenDpi() {
  ScreenDc screen;
  return screen.get() != nullptr ? GetDeviceCaps(screen.get(), LOGPIXELSX)
                                 : USER_DEFAULT_SCREEN_DPI;
}

UINT MessageBoxStyle(const forms::MessageRequest& request) {
  UINT style = request.buttons == forms::MessageButtons::YesNo ? MB_YESNO : MB_OK;
  if (request.icon == forms::MessageIcon::Exclamation) style |= MB_ICONEXCLAMATION;
  return style;
}

bool IsKeyForTheForm(const MSG& message) { return message.message == WM_KEYDOWN; }

// Enter and Escape belong to the form; an EDIT would only beep at them.
bool IsFormOnlyKey(WPARAM key) { return key == VK_RETURN || key == VK_ESCAPE; }

}  // namespace

std::unique_ptr<Win32Renderer> Win32Renderer::Create() {
  HINSTANCE module = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = FormWindow::Procedure;
  windowClass.hInstance = module;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kFormWindowClass;
  if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    return nullptr;
  }
  // A session without a display (a service, Wine without an X server) refuses windows.
  UniqueWindow probe(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                     module, nullptr));
  if (!probe) {
    UnregisterClassW(kFormWindowClass, module);
    return nullptr;
  }
  return std::unique_ptr<Win32Renderer>(new Win32Renderer(module, ScreenDpi()));
}

Win32Renderer::Win32Renderer(HINSTANCE module, int dpi)
    : module_(module),
      dpi_(dpi),
      // The windows' accessible objects are handed to screen readers through COM, from
      // this thread: it is an apartment of its own unless the program already made it one.
      comInitialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))),
      pictures_(module) {}

Win32Renderer::~Win32Renderer() {
  windows_.clear();
  UnregisterClassW(kFormWindowClass, module_);
  if (comInitialised_) CoUninitialize();
}

forms::PixelSize Win32Renderer::ScreenSize() {
  return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

HWND Win32Renderer::WindowOf(const forms::Form& form) const {
  FormWindow* window = Find(form);
  return window != nullptr ? window->window() : nullptr;
}

FormWindow* Win32Renderer::Find(const forms::Form& form) const {
  for (const auto& window : windows_) {
    if (&window->form() == &form) return window.get();
  }
  return nullptr;
}

FormWindow* Win32Renderer::FindRoot(HWND window) const {
  HWND root = GetAncestor(window, GA_ROOT);
  for (const auto& candidate : windows_) {
    if (candidate->window() == root) return candidate.get();
  }
  return nullptr;
}

forms::Form* Win32Renderer::TopModal() const {
  return modals_.empty() ? nullptr : modals_.back().form;
}

// A new window and a message box belong to the form the user is working in.
HWND Win32Renderer::ActiveOwner() const {
  if (forms::Form* modal = TopModal()) return WindowOf(*modal);
  return windows_.empty() ? nullptr : windows_.back()->window();
}

void Win32Renderer::OpenWindow(forms::Form& form, bool modal) {
  if (Find(form) != nullptr) return;
  HWND owner = modal ? ActiveOwner() : nullptr;
  forms::Form* formPointer = &form;
  windows_.push_back(std::make_unique<FormWindow>(
      form, owner, dpi_, pictures_, screenPointer_, [this, formPointer](forms::InputEvent event) {
        queue_.emplace_back(formPointer, std::move(event));
      }));
  FormWindow& window = *windows_.back();
  if (modal) {
    Modal entry{&form, {}};
    for (const auto& other : windows_) {
      HWND handle = other->window();
      if (other.get() != &window && handle != nullptr && IsWindowEnabled(handle)) {
        EnableWindow(handle, FALSE);
        entry.disabled.push_back(handle);
      }
    }
    modals_.push_back(std::move(entry));
  }
  window.Show();
}

void Win32Renderer::CloseWindow(forms::Form& form) {
  std::erase_if(queue_, [&](const auto& entry) { return entry.first == &form; });
  auto modal = std::find_if(modals_.begin(), modals_.end(),
                            [&](const Modal& entry) { return entry.form == &form; });
  if (modal != modals_.end()) {
    // Given back before the modal window goes, so that the owner is the one activated.
    for (HWND handle : modal->disabled) {
      if (IsWindow(handle)) EnableWindow(handle, TRUE);
    }
    modals_.erase(modal);
  }
  std::erase_if(windows_, [&](const auto& window) { return &window->form() == &form; });
}

forms::MessageAnswer Win32Renderer::ShowMessage(const forms::MessageRequest& request) {
  SyncWindows();
  const int pressed = MessageBoxW(ActiveOwner(), request.text.c_str(), request.caption.c_str(),
                                  MessageBoxStyle(request));
  switch (pressed) {
    case IDYES: return forms::MessageAnswer::Yes;
    case IDNO: return forms::MessageAnswer::No;
    default: return forms::MessageAnswer::Ok;
  }
}

void Win32Renderer::SetScreenPointer(forms::ScreenPointer pointer) {
  screenPointer_ = pointer;
  // The pointer changes at once where the mouse is, as if it had moved there now.
  POINT point{};
  if (!GetCursorPos(&point)) return;
  HWND under = WindowFromPoint(point);
  if (under == nullptr || FindRoot(under) == nullptr) return;
  const LRESULT hit = SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
  SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
               MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
}

void Win32Renderer::DragWindow(forms::Form& form) {
  if (FormWindow* window = Find(form)) window->Drag();
}

bool Win32Renderer::PumpOne() {
  MSG message;
  if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return false;
  if (message.message == WM_QUIT) {
    // The quit request belongs to the loop that owns the program's end: leave it queued.
    PostQuitMessage(static_cast<int>(message.wParam));
    return false;
  }
  if (IsKeyForTheForm(message)) {
    if (FormWindow* window = FindRoot(message.hwnd)) {
      // Moving the keyboard's focus and clicking where it is are the window's own.
      if (window->TakeKey(message.hwnd, message.wParam)) return true;
      // Every other key goes to the form first; it decides with its key preview what it takes.
      forms::InputEvent event;
      event.kind = forms::InputEvent::Kind::Key;
      event.key = static_cast<int>(message.wParam);
      queue_.emplace_back(&window->form(), event);
      if (message.wParam == VK_ESCAPE) window->Escape();
      if (IsFormOnlyKey(message.wParam)) return true;
    }
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
  return true;
}

bool Win32Renderer::DeliverOne(forms::Form* modal, forms::InputSink& sink) {
  // While a form is modal, input for the others waits until it is closed.
  auto next = std::find_if(queue_.begin(), queue_.end(), [&](const auto& entry) {
    return modal == nullptr || entry.first == modal;
  });
  if (next == queue_.end()) return false;
  auto [form, event] = std::move(*next);
  queue_.erase(next);
  if (event.kind == forms::InputEvent::Kind::Edit) {
    // The box as it is now: the program may have changed the text since it was queued.
    if (FormWindow* window = Find(*form)) event.text = window->BoxText(event.control);
  }
  sink.Deliver(*form, event);
  return true;
}

void Win32Renderer::SyncWindows() {
  for (const auto& window : windows_) window->Sync();
}

void Win32Renderer::ProcessPending(forms::InputSink& sink) {
  SyncWindows();
  while (PumpOne()) {
    while (DeliverOne(TopModal(), sink)) {
    }
  }
  while (DeliverOne(TopModal(), sink)) {
  }
  SyncWindows();
}

forms::WaitOutcome Win32Renderer::WaitForInput(forms::Form* modal, std::optional<double> deadline,
                                            forms::InputSink& sink) {
  for (;;) {
    SyncWindows();
    if (DeliverOne(modal, sink)) {
      SyncWindows();
      return forms::WaitOutcome::Delivered;
    }
    bool delivered = false;
    while (!delivered && PumpOne()) delivered = DeliverOne(modal, sink);
    if (delivered) {
      SyncWindows();
      return forms::WaitOutcome::Delivered;
    }
    DWORD timeout = INFINITE;
    if (deadline) {
      const double left = *deadline - Seconds();
      if (left <= 0) return forms::WaitOutcome::Deadline;
      timeout = static_cast<DWORD>(std::ceil(left * 1000));
    }
    MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

}  // namespace cofrix::renderers::win32
