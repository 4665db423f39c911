// The "STATIC" class: left-aligned (or centred) text, word-wrapped, and icons. The icon
// of an icon control sits in its window word; the control takes the icon's size.
#include "win16/user/dialog_internal.h"
#include "win16/user/icon_internal.h"
#include "win16/user/look.h"
#include "win16/user/window_internal.h"

namespace win16::user {
namespace {

// Byte offset of the icon handle in the window's extra bytes; the two bytes it takes are reserved
// by cbWndExtra at registration.
constexpr short kIconWord = 0;
// The low four style bits hold one number and not separate flags, so a kind is masked out and
// compared for equality.
constexpr DWORD kKindMask = 0x0F;
constexpr size_t kTextBufferSize = 1024;

DWORD Kind(HWND control) { return static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)) & kKindMask; }

void TakeIconSize(HWND control) {
  SetWindowPos(control, 0, 0, 0, IconWidth(), IconHeight(), SWP_NOMOVE | SWP_NOZORDER);
}

void Paint(HWND control) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(control, &paint);
  RECT client;
  GetClientRect(control, &client);
  look::Fill(dc, client, look::kWindow);
  if (Kind(control) == SS_ICON) {
    HICON icon(GetWindowWord(control, kIconWord));
    // Until STM_SETICON has stored a handle, an icon control shows just its background.
    if (icon != 0) DrawIcon(dc, 0, 0, icon);
  } else {
    char text[kTextBufferSize];
    GetWindowText(control, text, sizeof text);
    UINT format = DT_WORDBREAK | (Kind(control) == SS_CENTER ? DT_CENTER : DT_LEFT);
    if (GetWindowLong(control, GWL_STYLE) & SS_NOPREFIX) format |= DT_NOPREFIX;
    look::Text(dc, text, -1, client, format,
               IsWindowEnabled(control) ? look::kWindowText : look::kGrayText);
  }
  EndPaint(control, &paint);
}

LRESULT StaticProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT forwarded;
  // When this returns true the message is finished, and nothing below sees it.
  if (ForwardSystemMessage(control, message, wParam, lParam, &forwarded)) return forwarded;
  switch (message) {
    case WM_CREATE:
      if (Kind(control) == SS_ICON) TakeIconSize(control);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so the erase is reported as done without
      // drawing; erasing here as well would make the control flicker.
      return 1;
    case WM_PAINT:
      Paint(control);
      return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
      // The default handling comes first because it stores the new text, which the repaint then
      // reads back. The repaint asks for no erase, since Paint covers the old text.
      LRESULT result = DefWindowProc(control, message, wParam, lParam);
      InvalidateRect(control, nullptr, FALSE);
      return result;
    }
    case STM_SETICON: {
      // Read before the word is overwritten, as the sender gets the former handle as its answer.
      HICON previous(GetWindowWord(control, kIconWord));
      SetWindowWord(control, kIconWord, wParam);
      TakeIconSize(control);
      InvalidateRect(control, nullptr, FALSE);
      return HandleValue(previous);
    }
    case STM_GETICON:
      return GetWindowWord(control, kIconWord);
  }
  return DefWindowProc(control, message, wParam, lParam);
}

}  // namespace

void RegisterStaticClass() {
  WNDCLASS wc{};
  wc.lpfnWndProc = StaticProc;
  wc.cbWndExtra = 2;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kStaticClassName;
  RegisterSystemClass(&wc);
}

}  // namespace win16::user
