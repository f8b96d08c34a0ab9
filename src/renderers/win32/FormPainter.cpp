#include "renderers/win32/FormPainter.h"

#include "renderers/win32/FormGeometry.h"

namespace cofrix::renderers::win32 {
namespace {

void DrawPixels(HDC dc, const forms::PixelImage& image, int left, int top) {
  if (image.width() <= 0 || image.height() <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = image.width();
  // A negative height makes the rows run top to bottom, as the image keeps them.
  info.bmiHeader.biHeight = -image.height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, left, top, static_cast<DWORD>(image.width()),
                    static_cast<DWORD>(image.height()), 0, 0, 0,
                    static_cast<UINT>(image.height()), image.pixels().data(), &info,
                    DIB_RGB_COLORS);
}

UINT AlignmentFlags(forms::Alignment alignment) {
  switch (alignment) {
    case forms::Alignment::Right: return DT_RIGHT;
    case forms::Alignment::Center: return DT_CENTER;
    case forms::Alignment::Left: break;
  }
  return DT_LEFT;
}

}  // namespace

void FormPainter::Paint(HDC target, const forms::Form& form, SIZE client, int dpi) {
  UniqueMemoryDc dc(CreateCompatibleDC(target));
  UniqueBitmap canvas(CreateCompatibleBitmap(target, client.cx, client.cy));
  if (!dc || !canvas) return;
  ScopedSelection selected(dc.get(), canvas.get());

  const COLORREF background =
      form.backColor ? ToColorRef(*form.backColor) : GetSysColor(COLOR_BTNFACE);
  UniqueBrush brush(CreateSolidBrush(background));
  RECT all{0, 0, client.cx, client.cy};
  FillRect(dc.get(), &all, brush.get());
  if (!form.picture.empty()) DrawPicture(dc.get(), form.picture, 0, 0);
  for (const forms::Control* control : DrawingOrder(form)) {
    // What lies in a picture box shows only inside it.
    const int saved = SaveDC(dc.get());
    for (const forms::Control* outer = control->container; outer != nullptr;
         outer = outer->container) {
      const RECT clip = ControlRect(*outer, dpi);
      IntersectClipRect(dc.get(), clip.left, clip.top, clip.right, clip.bottom);
    }
    DrawControl(dc.get(), *control, dpi);
    RestoreDC(dc.get(), saved);
  }
  BitBlt(target, 0, 0, client.cx, client.cy, dc.get(), 0, 0, SRCCOPY);
}

void FormPainter::DrawPicture(HDC dc, const forms::Picture& picture, int left, int top) {
  HBITMAP bitmap = pictures_.Bitmap(picture);
  if (bitmap == nullptr) return;
  BITMAP facts{};
  GetObjectW(bitmap, sizeof(facts), &facts);
  UniqueMemoryDc source(CreateCompatibleDC(dc));
  ScopedSelection selected(source.get(), bitmap);
  BitBlt(dc, left, top, facts.bmWidth, facts.bmHeight, source.get(), 0, 0, SRCCOPY);
}

void FormPainter::DrawControl(HDC dc, const forms::Control& control, int dpi) {
  const RECT rect = ControlRect(control, dpi);
  switch (control.kind()) {
    case forms::ControlKind::Image:
    case forms::ControlKind::PictureBox:
    case forms::ControlKind::UserControl: {
      // A picture shows at its own size; a control smaller than it shows only its part.
      const int saved = SaveDC(dc);
      if (rect.right > rect.left && rect.bottom > rect.top) {
        IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
      }
      if (!control.picture.empty()) DrawPicture(dc, control.picture, rect.left, rect.top);
      if (control.drawing) DrawPixels(dc, *control.drawing, rect.left, rect.top);
      RestoreDC(dc, saved);
      return;
    }
    case forms::ControlKind::Label:
      DrawLabel(dc, control, dpi);
      return;
    case forms::ControlKind::Line: {
      UniquePen pen(CreatePen(PS_SOLID, 1, ToColorRef(control.foreColor)));
      ScopedSelection selected(dc, pen.get());
      MoveToEx(dc, TwipsToPixels(control.x1, dpi), TwipsToPixels(control.y1, dpi), nullptr);
      LineTo(dc, TwipsToPixels(control.x2, dpi), TwipsToPixels(control.y2, dpi));
      return;
    }
    default:
      // Text boxes and push buttons are windows of their own; timers show nothing.
      return;
  }
}

void FormPainter::DrawLabel(HDC dc, const forms::Control& control, int dpi) {
  RECT rect = ControlRect(control, dpi);
  if (control.backColor) {
    UniqueBrush brush(CreateSolidBrush(ToColorRef(*control.backColor)));
    FillRect(dc, &rect, brush.get());
  }
  ScopedSelection font(dc, fonts_.FontOf(control, dpi));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ToColorRef(control.foreColor));
  DrawTextW(dc, control.caption.c_str(), static_cast<int>(control.caption.size()), &rect,
            AlignmentFlags(control.alignment) | DT_NOPREFIX | DT_NOCLIP);
}

}  // namespace cofrix::renderers::win32
