#include "renderers/win32/FormAccessible.h"

#include <algorithm>
#include <string>
#include <vector>

#include "renderers/win32/AccessibleTexts.h"
#include "renderers/win32/FormGeometry.h"
#include "renderers/win32/FormWindow.h"
#include "forms/Accessible.h"

namespace cofrix::renderers::win32 {
namespace {

HRESULT GiveText(const std::wstring& text, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (text.empty()) return S_FALSE;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT GiveNumber(long number, VARIANT* out) {
  if (out == nullptr) return E_POINTER;
  VariantInit(out);
  out->vt = VT_I4;
  out->lVal = number;
  return S_OK;
}

HRESULT GiveNothing(VARIANT* out) {
  if (out == nullptr) return E_POINTER;
  VariantInit(out);
  return S_FALSE;
}

long RoleOf(forms::Role role) {
  switch (role) {
    case forms::Role::Button: return ROLE_SYSTEM_PUSHBUTTON;
    case forms::Role::Link: return ROLE_SYSTEM_LINK;
    case forms::Role::TextBox: return ROLE_SYSTEM_TEXT;
    case forms::Role::Choice: return ROLE_SYSTEM_RADIOBUTTON;
    case forms::Role::Text: return ROLE_SYSTEM_STATICTEXT;
    case forms::Role::Picture: return ROLE_SYSTEM_GRAPHIC;
    case forms::Role::None: break;
  }
  return ROLE_SYSTEM_CLIENT;
}

const wchar_t* DefaultActionOf(forms::Role role) {
  switch (role) {
    case forms::Role::Button: return texts::kPressAction;
    case forms::Role::Link: return texts::kOpenAction;
    case forms::Role::Choice: return texts::kChooseAction;
    default: return nullptr;
  }
}

// Text boxes and push buttons are windows of their own, above whatever the form paints.
bool IsChildWindow(const forms::Control& control) {
  return control.kind() == forms::ControlKind::TextBox ||
         control.kind() == forms::ControlKind::CommandButton;
}

bool Contains(const RECT& rect, POINT point) { return PtInRect(&rect, point) != FALSE; }

}  // namespace

long ChildIdOf(const forms::Form& form, const forms::Control* control) {
  const std::vector<forms::Control*> presented = forms::PresentedControls(form);
  auto found = std::find(presented.begin(), presented.end(), control);
  if (control == nullptr || found == presented.end()) return CHILDID_SELF;
  return static_cast<long>(found - presented.begin()) + 1;
}

FormAccessible::FormAccessible(FormWindow& window) : window_(&window) {}

FormAccessible::Target FormAccessible::Resolve(const VARIANT& child) const {
  if (window_ == nullptr) return {CO_E_OBJNOTCONNECTED};
  if (child.vt != VT_I4) return {E_INVALIDARG};
  if (child.lVal == CHILDID_SELF) return {};
  const std::vector<forms::Control*> presented = forms::PresentedControls(window_->form());
  if (child.lVal < 1 || static_cast<size_t>(child.lVal) > presented.size()) {
    return {E_INVALIDARG};
  }
  return {S_OK, presented[static_cast<size_t>(child.lVal) - 1]};
}

STDMETHODIMP FormAccessible::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible)) {
    *object = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) FormAccessible::AddRef() { return ++references_; }

STDMETHODIMP_(ULONG) FormAccessible::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP FormAccessible::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}

STDMETHODIMP FormAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP FormAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}

STDMETHODIMP FormAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,
                                    EXCEPINFO*, UINT*) {
  return E_NOTIMPL;
}

STDMETHODIMP FormAccessible::get_accParent(IDispatch** parent) {
  if (parent == nullptr) return E_POINTER;
  *parent = nullptr;
  if (window_ == nullptr) return CO_E_OBJNOTCONNECTED;
  // The frame around the client, as the system describes every window.
  return CreateStdAccessibleObject(window_->window(), OBJID_WINDOW, IID_IDispatch,
                                   reinterpret_cast<void**>(parent));
}

STDMETHODIMP FormAccessible::get_accChildCount(long* count) {
  if (count == nullptr) return E_POINTER;
  if (window_ == nullptr) return CO_E_OBJNOTCONNECTED;
  *count = static_cast<long>(forms::PresentedControls(window_->form()).size());
  return S_OK;
}

STDMETHODIMP FormAccessible::get_accChild(VARIANT child, IDispatch** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  const Target target = Resolve(child);
  if (FAILED(target.status)) return target.status;
  // Controls are simple elements: this object answers for them.
  return target.control != nullptr ? S_FALSE : E_INVALIDARG;
}

STDMETHODIMP FormAccessible::get_accName(VARIANT child, BSTR* name) {
  const Target target = Resolve(child);
  if (FAILED(target.status)) return target.status;
  return GiveText(target.control != nullptr ? forms::SpokenName(*target.control)
                                            : forms::SpokenTitle(window_->form()),
                  name);
}

STDMETHODIMP FormAccessible::get_accValue(VARIANT child, BSTR* value) {
  if (value != nullptr) *value = nullptr;
  const Target target = Resolve(child);
  if (FAILED(target.status)) return target.status;
  const forms::Control* box = target.control;
  if (box == nullptr || box->role != forms::Role::TextBox) return DISP_E_MEMBERNOTFOUND;
  // A password is never read out.
  if (box->passwordChar != 0) return E_ACCESSDENIED;
  return GiveText(box->text, value);
}

STDMETHODIMP FormAccessible::get_accDescription(VARIANT child, BSTR* description) {
  const Target target = Resolve(child);
  if (FAILED(target.status)) return target.status;
  return GiveText(target.control == nullptr ? window_->form().description : std::wstring(),
                  description);
}

STDMETHODIMP FormAccessible::get_accRole(VARIANT child, VARIANT* role) {
  const Target target = Resolve(child);
  if (FAILED(target.status)) return target.status;
  if (target.control != nullptr) return GiveNumber(RoleOf(target.control->role), role);
  // A window that belongs to another stands for a dialog the user has to answer.
  const bool owned = GetWindow(window_->window(), GW_OWNER) != nullptr;
  return GiveNumber(owned ? ROLE_SYSTEM_DIALOG : ROLE_SYSTEM_CLIENT, role);
}

STDMETHODIMP FormAccessible::get_accState(VARIANT child, VARIANT* state) {
  const Target target = Resolve(child);
  if (FAILED(target.status)) return target.status;
  const forms::Control* focused = window_->KeyboardFocus();
  const forms::Control* control = target.control;
  if (control == nullptr) {
    long self = STATE_SYSTEM_FOCUSABLE;
    if (GetFocus() == window_->window() && focused == nullptr) self |= STATE_SYSTEM_FOCUSED;
    return GiveNumber(self, state);
  }
  long flags = 0;
  if (!control->enabled()) flags |= STATE_SYSTEM_UNAVAILABLE;
  if (forms::CanAct(*control)) flags |= STATE_SYSTEM_FOCUSABLE;
  if (control == focused) flags |= STATE_SYSTEM_FOCUSED;
  switch (control->role) {
    case forms::Role::TextBox:
      if (control->passwordChar != 0) flags |= STATE_SYSTEM_PROTECTED;
      break;
    case forms::Role::Choice:
      if (control->chosen) flags |= STATE_SYSTEM_CHECKED;
      break;
    case forms::Role::Link:
      flags |= STATE_SYSTEM_LINKED;
      break;
    case forms::Role::Text:
    case forms::Role::Picture:
      flags |= STATE_SYSTEM_READONLY;
      break;
    default:
      break;
  }
  return GiveNumber(flags, state);
}

STDMETHODIMP FormAccessible::get_accHelp(VARIANT child, BSTR* help) {
  const Target target = Resolve(child);
  if (FAILED(target.status)) return target.status;
  return GiveText({}, help);
}

STDMETHODIMP FormAccessible::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
  if (file != nullptr) *file = nullptr;
  if (topic != nullptr) *topic = -1;
  return DISP_E_MEMBERNOTFOUND;
}

STDMETHODIMP FormAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
  const Target target = Resolve(child);
  if (FAILED(target.status)) return target.status;
  return GiveText({}, shortcut);
}

STDMETHODIMP FormAccessible::get_accFocus(VARIANT* child) {
  if (child == nullptr) return E_POINTER;
  VariantInit(child);
  if (window_ == nullptr) return CO_E_OBJNOTCONNECTED;
  HWND focus = GetFocus();
  HWND window = window_->window();
  if (focus == nullptr || (focus != window && GetAncestor(focus, GA_ROOT) != window)) {
    return S_FALSE;
  }
  return GiveNumber(ChildIdOf(window_->form(), window_->KeyboardFocus()), child);
}

STDMETHODIMP FormAccessible::get_accSelection(VARIANT* children) {
  if (window_ == nullptr) return CO_E_OBJNOTCONNECTED;
  return GiveNothing(children);
}

STDMETHODIMP FormAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  const Target target = Resolve(child);
  if (FAILED(target.status)) return target.status;
  const wchar_t* name = nullptr;
  if (target.control != nullptr && forms::CanAct(*target.control)) {
    name = DefaultActionOf(target.control->role);
  }
  return GiveText(name != nullptr ? name : L"", action);
}

STDMETHODIMP FormAccessible::accSelect(long flags, VARIANT child) {
  const Target target = Resolve(child);
  if (FAILED(target.status)) return target.status;
  if (flags != SELFLAG_TAKEFOCUS) return E_INVALIDARG;
  if (target.control == nullptr) {
    SetFocus(window_->window());
    return S_OK;
  }
  if (!forms::CanAct(*target.control)) return S_FALSE;
  window_->FocusControl(*target.control);
  return S_OK;
}

STDMETHODIMP FormAccessible::accLocation(long* left, long* top, long* width, long* height,
                                         VARIANT child) {
  if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
    return E_POINTER;
  }
  const Target target = Resolve(child);
  if (FAILED(target.status)) return target.status;
  RECT rect{};
  if (target.control != nullptr) {
    rect = ControlRect(*target.control, window_->dpi());
  } else {
    GetClientRect(window_->window(), &rect);
  }
  MapWindowPoints(window_->window(), nullptr, reinterpret_cast<POINT*>(&rect), 2);
  *left = rect.left;
  *top = rect.top;
  *width = rect.right - rect.left;
  *height = rect.bottom - rect.top;
  return S_OK;
}

STDMETHODIMP FormAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
  const Target target = Resolve(start);
  if (FAILED(target.status)) return target.status;
  if (end == nullptr) return E_POINTER;
  const long count = static_cast<long>(forms::PresentedControls(window_->form()).size());
  long next = 0;
  if (target.control == nullptr) {
    if (direction == NAVDIR_FIRSTCHILD) next = 1;
    if (direction == NAVDIR_LASTCHILD) next = count;
  } else if (direction == NAVDIR_NEXT || direction == NAVDIR_RIGHT ||
             direction == NAVDIR_DOWN) {
    next = start.lVal + 1;
  } else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_LEFT ||
             direction == NAVDIR_UP) {
    next = start.lVal - 1;
  }
  if (next < 1 || next > count) return GiveNothing(end);
  return GiveNumber(next, end);
}

STDMETHODIMP FormAccessible::accHitTest(long left, long top, VARIANT* child) {
  if (child == nullptr) return E_POINTER;
  if (window_ == nullptr) return CO_E_OBJNOTCONNECTED;
  POINT point{left, top};
  ScreenToClient(window_->window(), &point);
  RECT client{};
  GetClientRect(window_->window(), &client);
  if (!Contains(client, point)) return GiveNothing(child);
  const forms::Form& form = window_->form();
  const int dpi = window_->dpi();
  const std::vector<forms::Control*> presented = forms::PresentedControls(form);
  const forms::Control* hit = nullptr;
  for (const forms::Control* control : presented) {
    if (IsChildWindow(*control) && Contains(ControlRect(*control, dpi), point)) hit = control;
  }
  if (hit == nullptr) {
    const forms::Control* under = ControlAt(form, point, dpi);
    if (under != nullptr && forms::IsPresented(*under)) hit = under;
  }
  // Under a mechanism nobody meets (a strip to drag the window by) there may be a text.
  for (const forms::Control* control : presented) {
    if (hit == nullptr && Contains(ControlRect(*control, dpi), point)) hit = control;
  }
  return GiveNumber(ChildIdOf(form, hit), child);
}

STDMETHODIMP FormAccessible::accDoDefaultAction(VARIANT child) {
  const Target target = Resolve(child);
  if (FAILED(target.status)) return target.status;
  forms::Control* control = target.control;
  if (control == nullptr || !forms::CanAct(*control)) return DISP_E_MEMBERNOTFOUND;
  if (control->role == forms::Role::TextBox) {
    window_->FocusControl(*control);
  } else {
    window_->Click(*control);
  }
  return S_OK;
}

STDMETHODIMP FormAccessible::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }

STDMETHODIMP FormAccessible::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }

}  // namespace cofrix::renderers::win32
