#pragma once
// A form's window as assistive technology reads it: the window's client as one accessible
// object named by the form's title, with one simple element per control a person meets, in
// reading order (child ids count from 1 in that order, taken anew at every call, so they
// follow the form as it changes). The window answers WM_GETOBJECT with it.
// The interface's id is always __uuidof(IAccessible): with MinGW's oleacc import library,
// IID_IAccessible resolves to an import thunk's code, not to the id.
#include <windows.h>

#include <oleacc.h>

#include <atomic>

#include "forms/Control.h"

namespace cofrix::renderers::win32 {

class FormWindow;

// COM objects are destroyed through Release, never through a pointer to their interface,
// whose destructor is not virtual by the interface's own design.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

class FormAccessible final : public IAccessible {
 public:
  // Holds one reference for its creator, who calls Disconnect before the window goes.
  explicit FormAccessible(FormWindow& window);
  FormAccessible(const FormAccessible&) = delete;
  FormAccessible& operator=(const FormAccessible&) = delete;

  // The window is gone: every call from here on says the object is no longer connected.
  void Disconnect() { window_ = nullptr; }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IDispatch: the interface is used through its table; there is no type information.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                             DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                      VARIANT* result, EXCEPINFO* exception, UINT* argument) override;

  // IAccessible
  STDMETHODIMP get_accParent(IDispatch** parent) override;
  STDMETHODIMP get_accChildCount(long* count) override;
  STDMETHODIMP get_accChild(VARIANT child, IDispatch** object) override;
  STDMETHODIMP get_accName(VARIANT child, BSTR* name) override;
  STDMETHODIMP get_accValue(VARIANT child, BSTR* value) override;
  STDMETHODIMP get_accDescription(VARIANT child, BSTR* description) override;
  STDMETHODIMP get_accRole(VARIANT child, VARIANT* role) override;
  STDMETHODIMP get_accState(VARIANT child, VARIANT* state) override;
  STDMETHODIMP get_accHelp(VARIANT child, BSTR* help) override;
  STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
  STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  STDMETHODIMP get_accFocus(VARIANT* child) override;
  STDMETHODIMP get_accSelection(VARIANT* children) override;
  STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* action) override;
  STDMETHODIMP accSelect(long flags, VARIANT child) override;
  STDMETHODIMP accLocation(long* left, long* top, long* width, long* height,
                           VARIANT child) override;
  STDMETHODIMP accNavigate(long direction, VARIANT start, VARIANT* end) override;
  STDMETHODIMP accHitTest(long left, long top, VARIANT* child) override;
  STDMETHODIMP accDoDefaultAction(VARIANT child) override;
  STDMETHODIMP put_accName(VARIANT child, BSTR name) override;
  STDMETHODIMP put_accValue(VARIANT child, BSTR value) override;

 private:
  ~FormAccessible() = default;

  // What a child id stands for: the window itself, one of its controls, or nothing (an
  // id out of range, or a call after the window went).
  struct Target {
    HRESULT status = S_OK;
    forms::Control* control = nullptr;  // null: the window itself
  };
  Target Resolve(const VARIANT& child) const;

  std::atomic<ULONG> references_{1};
  FormWindow* window_;
};

#pragma GCC diagnostic pop

// The child id of a control in the window's reading order; CHILDID_SELF when it is not
// presented.
long ChildIdOf(const forms::Form& form, const forms::Control* control);

}  // namespace cofrix::renderers::win32
