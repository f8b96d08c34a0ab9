#include "renderers/win32/NamedAccessible.h"

namespace cofrix::renderers::win32 {

LRESULT AnswerWithName(HWND window, WPARAM wParam, const std::wstring& name) {
  IAccessible* system = nullptr;
  if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&system)))) {
    return 0;
  }
  auto* named = new NamedAccessible(*system, name);
  system->Release();
  const LRESULT answer = LresultFromObject(__uuidof(IAccessible), wParam, named);
  named->Release();
  return answer > 0 ? answer : 0;
}

NamedAccessible::NamedAccessible(IAccessible& system, std::wstring name)
    : system_(system), name_(std::move(name)) {
  system_.AddRef();
}

NamedAccessible::~NamedAccessible() { system_.Release(); }

STDMETHODIMP NamedAccessible::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible)) {
    *object = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) NamedAccessible::AddRef() { return ++references_; }

STDMETHODIMP_(ULONG) NamedAccessible::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP NamedAccessible::GetTypeInfoCount(UINT* count) {
  return system_.GetTypeInfoCount(count);
}

STDMETHODIMP NamedAccessible::GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) {
  return system_.GetTypeInfo(index, locale, info);
}

STDMETHODIMP NamedAccessible::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count,
                                            LCID locale, DISPID* ids) {
  return system_.GetIDsOfNames(iid, names, count, locale, ids);
}

STDMETHODIMP NamedAccessible::Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argument) {
  return system_.Invoke(id, iid, locale, flags, params, result, exception, argument);
}

STDMETHODIMP NamedAccessible::get_accParent(IDispatch** parent) {
  return system_.get_accParent(parent);
}

STDMETHODIMP NamedAccessible::get_accChildCount(long* count) {
  return system_.get_accChildCount(count);
}

STDMETHODIMP NamedAccessible::get_accChild(VARIANT child, IDispatch** object) {
  return system_.get_accChild(child, object);
}

STDMETHODIMP NamedAccessible::get_accName(VARIANT child, BSTR* name) {
  if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return system_.get_accName(child, name);
  if (name == nullptr) return E_POINTER;
  *name = SysAllocStringLen(name_.data(), static_cast<UINT>(name_.size()));
  return *name != nullptr ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP NamedAccessible::get_accValue(VARIANT child, BSTR* value) {
  return system_.get_accValue(child, value);
}

STDMETHODIMP NamedAccessible::get_accDescription(VARIANT child, BSTR* description) {
  return system_.get_accDescription(child, description);
}

STDMETHODIMP NamedAccessible::get_accRole(VARIANT child, VARIANT* role) {
  return system_.get_accRole(child, role);
}

STDMETHODIMP NamedAccessible::get_accState(VARIANT child, VARIANT* state) {
  return system_.get_accState(child, state);
}

STDMETHODIMP NamedAccessible::get_accHelp(VARIANT child, BSTR* help) {
  return system_.get_accHelp(child, help);
}

STDMETHODIMP NamedAccessible::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
  return system_.get_accHelpTopic(file, child, topic);
}

STDMETHODIMP NamedAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
  return system_.get_accKeyboardShortcut(child, shortcut);
}

STDMETHODIMP NamedAccessible::get_accFocus(VARIANT* child) { return system_.get_accFocus(child); }

STDMETHODIMP NamedAccessible::get_accSelection(VARIANT* children) {
  return system_.get_accSelection(children);
}

STDMETHODIMP NamedAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  return system_.get_accDefaultAction(child, action);
}

STDMETHODIMP NamedAccessible::accSelect(long flags, VARIANT child) {
  return system_.accSelect(flags, child);
}

STDMETHODIMP NamedAccessible::accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) {
  return system_.accLocation(left, top, width, height, child);
}

STDMETHODIMP NamedAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
  return system_.accNavigate(direction, start, end);
}

STDMETHODIMP NamedAccessible::accHitTest(long left, long top, VARIANT* child) {
  return system_.accHitTest(left, top, child);
}

STDMETHODIMP NamedAccessible::accDoDefaultAction(VARIANT child) {
  return system_.accDoDefaultAction(child);
}

STDMETHODIMP NamedAccessible::put_accName(VARIANT child, BSTR name) {
  return system_.put_accName(child, name);
}

STDMETHODIMP NamedAccessible::put_accValue(VARIANT child, BSTR value) {
  return system_.put_accValue(child, value);
}

}  // namespace cofrix::renderers::win32
