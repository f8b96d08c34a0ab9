#pragma once
// Owners of GDI and USER objects, on the pattern of UniqueHandle.
#include <windows.h>

#include "platform/win32/UniqueHandle.h"

namespace cofrix::renderers::win32 {

using platform::win32::ScopedHandle;

template <typename HandleType, typename Deleter>
struct NullIsEmptyTraits {
  using Handle = HandleType;
  static Handle Empty() { return nullptr; }
  static bool IsValid(Handle handle) { return handle != nullptr; }
  static void Close(Handle handle) { Deleter{}(handle); }
};

struct DeleteGdiObject {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct DeleteMemoryDc {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
struct DestroyWindowHandle {
  void operator()(HWND window) const { DestroyWindow(window); }
};

using UniqueBitmap = ScopedHandle<NullIsEmptyTraits<HBITMAP, DeleteGdiObject>>;
using UniqueFont = ScopedHandle<NullIsEmptyTraits<HFONT, DeleteGdiObject>>;
using UniqueBrush = ScopedHandle<NullIsEmptyTraits<HBRUSH, DeleteGdiObject>>;
using UniquePen = ScopedHandle<NullIsEmptyTraits<HPEN, DeleteGdiObject>>;
using UniqueMemoryDc = ScopedHandle<NullIsEmptyTraits<HDC, DeleteMemoryDc>>;
using UniqueWindow = ScopedHandle<NullIsEmptyTraits<HWND, DestroyWindowHandle>>;

// Selects an object into a device context for the life of this object.
class ScopedSelection {
 public:
  ScopedSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~ScopedSelection() { SelectObject(dc_, previous_); }
  ScopedSelection(const ScopedSelection&) = delete;
  ScopedSelection& operator=(const ScopedSelection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// The screen's device context, released when this goes.
class ScreenDc {
 public:
  ScreenDc() : dc_(GetDC(nullptr)) {}
  ~ScreenDc() {
    if (dc_ != nullptr) ReleaseDC(nullptr, dc_);
  }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

}  // namespace cofrix::renderers::win32
