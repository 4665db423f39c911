// DefWindowProc: what a window does with the messages its procedure leaves alone.
#include <cstring>

#include "win16/kernel/copy_text.h"
#include "win16/gdi/gdi.h"
#include "win16/user/core.h"

namespace win16::user {
namespace {

// System keys that the desktop turns into system commands.
struct SystemKey {
  UINT message;
  WPARAM virtualKey;
  bool shift;
  WPARAM command;
};

// SHIFT has to match a row exactly, so SHIFT+ALT+F4 finds none and does nothing.
constexpr SystemKey kSystemKeys[] = {
    {WM_SYSKEYDOWN, VK_F4, false, SC_CLOSE},
    {WM_SYSKEYDOWN, VK_TAB, false, SC_NEXTWINDOW},
    {WM_SYSKEYDOWN, VK_TAB, true, SC_PREVWINDOW},
    {WM_KEYDOWN, VK_ESCAPE, false, SC_TASKLIST},  // with CTRL
};

LRESULT SystemKeyCommand(HWND window, UINT message, WPARAM virtualKey) {
  // GetKeyState reports a held key in its top bit, which makes the short negative.
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool control = GetKeyState(VK_CONTROL) < 0;
  for (const SystemKey& key : kSystemKeys) {
    if (key.message != message || key.virtualKey != virtualKey || key.shift != shift) continue;
    // The system key rows imply ALT through their message, but WM_KEYDOWN says nothing of CTRL, so
    // a plain ESC is sorted out here.
    if (message == WM_KEYDOWN && !control) continue;
    SendMessage(window, WM_SYSCOMMAND, key.command, 0);
    return 0;
  }
  return 0;
}

LRESULT EraseBackground(Window& window, HDC dc) {
  HBRUSH brush = window.windowClass != nullptr ? window.windowClass->wc.hbrBackground : 0;
  // An answer of 0 tells the sender that the background has not been erased.
  if (brush == 0 || dc == 0) return 0;
  RECT client;
  GetClientRect(window.handle, &client);
  FillRect(dc, &client, brush);
  return 1;
}

LRESULT SetCursorFromClass(Window& window, WPARAM wParam, LPARAM lParam) {
  if (window.IsChild()) {
    // The parent decides first. If it answers through DefWindowProc it asks its own parent in
    // turn, so the question climbs to the top-level window before a class cursor is used.
    if (SendMessage(window.parent, WM_SETCURSOR, wParam, lParam) != 0) return TRUE;
  }
  HCURSOR cursor = window.windowClass != nullptr ? window.windowClass->wc.hCursor : 0;
  if (LOWORD(lParam) == HTCLIENT && cursor != 0) {
    SetCursor(cursor);
    return TRUE;
  }
  return FALSE;
}

LRESULT CopyText(const Window& window, WPARAM size, LPARAM token) {
  // The lParam carries a token for the buffer and not its address, so it has to be turned back
  // into a pointer.
  char* buffer = static_cast<char*>(LParamToPointer(token));
  return static_cast<LRESULT>(win16::CopyTextToBuffer(window.text, buffer, size));
}

}  // namespace
}  // namespace win16::user

using namespace win16::user;

LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr) return 0;
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(handle);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are used by the system itself and are masked off:
      // 0xF063 still means SC_CLOSE, 0xF060. Sending WM_CLOSE instead of destroying the window
      // lets its procedure refuse.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(handle, WM_CLOSE, 0, 0);
      return 0;
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN:
      return SystemKeyCommand(handle, message, wParam);
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // The pair validates the update region even though nothing is drawn; without it WM_PAINT
      // would come again and again.
      BeginPaint(handle, &paint);
      EndPaint(handle, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return EraseBackground(*window, HDC(wParam));
    case WM_NCPAINT:
      PaintNonClient(*window);
      return 0;
    case WM_NCACTIVATE:
      // Stored before painting, so that the frame is drawn in its new state.
      window->captionActive = wParam != 0;
      PaintNonClient(*window);
      return TRUE;
    case WM_ACTIVATE:
      if (wParam != WA_INACTIVE) SetFocus(handle);
      return 0;
    case WM_SETTEXT: {
      const char* text = static_cast<const char*>(LParamToPointer(lParam));
      window->text = text != nullptr ? text : "";
      // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. Testing for nonzero would also
      // repaint a window that has a border but no caption.
      if ((window->style & WS_CAPTION) == WS_CAPTION && IsShown(*window)) PaintNonClient(*window);
      return TRUE;
    }
    case WM_GETTEXT:
      return CopyText(*window, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(window->text.size());
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_SETCURSOR:
      return SetCursorFromClass(*window, wParam, lParam);
    case WM_MOUSEACTIVATE:
      if (window->IsChild()) {
        LRESULT answer = SendMessage(window->parent, WM_MOUSEACTIVATE, wParam, lParam);
        // A parent's nonzero answer wins; otherwise the child lets the activation go ahead.
        if (answer != 0) return answer;
      }
      return MA_ACTIVATE;
    default:
      return 0;
  }
}
