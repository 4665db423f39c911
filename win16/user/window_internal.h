// The window record of USER and the helpers that other parts of USER (the dialog
// manager, the controls, message boxes, menus) may call. Not for the program's code.
//
// Geometry
//   A window's `rect` is its window rectangle: screen coordinates for a top-level
//   window, the parent's client coordinates for a child (WS_CHILD with a parent).
//   The client area is the window rectangle less the non-client insets that follow
//   from the style (NonClientInsets: WS_BORDER 1 pixel, WS_DLGFRAME or
//   WS_EX_DLGMODALFRAME a 4-pixel frame, WS_CAPTION adds a caption bar).
//
// Pixels
//   Every top-level window owns the device the display gives it (Display::OpenWindow),
//   the size of its window rectangle (the non-client area included): memory that the
//   composition layer composes the screen from, or a window of a desktop that shows
//   windows itself; what the desktop loses of it comes back as an invalid region and
//   WM_PAINT, as in Windows. A child draws on its top-level window's device, clipped to
//   its own client area and to every ancestor's client area. Device contexts handed
//   out for a window (GetDC, BeginPaint, the WM_ERASEBKGND DC) are device DCs with the
//   client origin and that clip; CreateWindowDC covers the whole
//   window rectangle and is what WM_NCPAINT painters draw with.
//   A parent has no WS_CLIPCHILDREN: invalidating a parent also invalidates the
//   children over that area, the parent is painted first and the children after it.
//   Hiding, moving or destroying a child invalidates (with erase) what it covered.
//
// Order
//   Children: creation order; an earlier child lies above a later one (as dialog
//   controls in template order), so WindowFromPoint returns the first match in
//   creation order that does not answer WM_NCHITTEST with HTTRANSPARENT (a group box
//   does), and later children are painted first.
//   Top-level windows: z-order bottom to top in TopLevelZOrder(). WS_EX_TOPMOST
//   windows, and windows owned by one, lie above the others; activation brings a
//   window to the top of its band and its owned windows above it. SetWindowPos takes
//   HWND_TOP (and any window handle) as "to the top", HWND_BOTTOM, HWND_TOPMOST and
//   HWND_NOTOPMOST, and activates nothing unless SWP_SHOWWINDOW shows. The screen is the
//   composition of the visible top-level windows in that order over the desktop
//   colour C0C0C0, recomposed only where something changed.
//
// Input
//   Keyboard messages go to the focus window, or to the active window when nothing
//   has the focus. Mouse messages go to the capture window, else to WindowFromPoint
//   (deepest visible, enabled child), in the target's client coordinates; they are
//   client messages over the non-client area too. A disabled window, or a window in a
//   disabled top-level window, gets no input; a disabled top-level window cannot be
//   activated. WM_SETCURSOR is sent before every mouse message when nothing has the
//   capture; a button press on an inactive top-level window activates it
//   (WA_CLICKACTIVE) unless WM_MOUSEACTIVATE answers MA_NOACTIVATE.
//
// Messages
//   GetMessage/PeekMessage take, in this order: posted messages, the quit message,
//   display input, WM_PAINT for a window with an invalid region (parents first),
//   WM_TIMER (at most one pending per timer). Nested message loops (a modal dialog
//   running GetMessage inside a window procedure) are plain calls of the same loop:
//   the owner keeps getting its timer and paint messages. A nested loop that gets
//   WM_QUIT should post it again (PostQuitMessage) before it ends, so that the outer
//   loop ends too. After every DispatchMessage and before the loop waits, changed
//   pixels are presented (Display::Flush, with the top-level windows in z-order).
//
// DefWindowProc
//   WM_CLOSE destroys the window; WM_SYSCOMMAND SC_CLOSE sends WM_CLOSE; ALT+F4,
//   ALT+TAB, SHIFT+ALT+TAB (WM_SYSKEYDOWN) and CTRL+ESCAPE (WM_KEYDOWN) send
//   WM_SYSCOMMAND SC_CLOSE, SC_NEXTWINDOW, SC_PREVWINDOW and SC_TASKLIST; WM_PAINT
//   runs BeginPaint/EndPaint (erasing through WM_ERASEBKGND); WM_ERASEBKGND fills
//   with the class brush; WM_NCACTIVATE records the caption state, repaints the
//   non-client area and answers TRUE; WM_ACTIVATE (active) gives the window the
//   focus; WM_SETTEXT/WM_GETTEXT/WM_GETTEXTLENGTH keep the window text; WM_NCPAINT
//   calls the non-client painter; WM_SETCURSOR asks a child's parent first, then
//   sets the class cursor.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win16/display/display.h"
#include "win16/gdi/surface.h"
#include "win16/types.h"
#include "win16/user/user.h"

namespace win16::user {

struct WindowClass {
  ATOM atom = 0;
  std::string name;
  WNDCLASS wc{};     // lpszClassName and lpszMenuName are not kept: see name
  bool system = false;  // registered by the layer itself (dialogs, controls)
};

struct Window {
  HWND handle = 0;
  const WindowClass* windowClass = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;  // WS_VISIBLE and WS_DISABLED are the visible and enabled state
  DWORD exStyle = 0;
  HWND parent = 0;  // children only
  HWND owner = 0;   // top-level windows only: the hwndParent of CreateWindowEx
  WORD id = 0;      // children only: the hMenu argument of CreateWindowEx
  HINSTANCE instance = 0;
  RECT rect{};
  std::string text;
  std::vector<HWND> children;  // creation order
  std::vector<BYTE> extraBytes;  // cbWndExtra, read by Get/SetWindowWord/Long(index >= 0)
  // Top-level windows only: the device the display gives the window (Display::OpenWindow).
  std::unique_ptr<DisplayWindow> displayWindow;

  RECT invalid{};  // client coordinates; meaningful only while hasInvalid
  bool hasInvalid = false;
  bool eraseNeeded = false;
  bool ncPaintNeeded = false;  // WM_NCPAINT before the next WM_PAINT
  bool captionActive = false;  // as the last WM_NCACTIVATE left it in DefWindowProc
  bool destroying = false;

  bool IsChild() const { return (style & WS_CHILD) != 0 && parent != 0; }
  bool HasVisibleStyle() const { return (style & WS_VISIBLE) != 0; }
  bool IsEnabled() const { return (style & WS_DISABLED) == 0; }
};

// The live window of a handle; null for 0 and for destroyed windows.
Window* LookUpWindow(HWND window);
Window& TopLevelOf(Window& window);
// Visible with all its ancestors.
bool IsShown(const Window& window);
// Enabled with all its ancestors.
bool AcceptsInput(const Window& window);
bool IsSelfOrDescendant(HWND ancestor, HWND window);
// Bottom to top.
const std::vector<HWND>& TopLevelZOrder();

struct Insets {
  short left = 0, top = 0, right = 0, bottom = 0;
};
inline constexpr short kBorderWidth = 1;
inline constexpr short kDialogFrameWidth = 4;
inline constexpr short kCaptionHeight = 19;  // below the frame, separator line included
Insets NonClientInsets(DWORD style, DWORD exStyle);

// Client rectangle and origin of a window in its top-level window's surface.
RECT ClientRectOnSurface(const Window& window);
POINT WindowOriginOnSurface(const Window& window);
// The client rectangle cut by every ancestor's client rectangle (surface coordinates).
RECT VisibleClientOnSurface(const Window& window);
POINT ClientOriginOnScreen(const Window& window);

// Device contexts on the window's top-level surface. The client DC is clipped to
// clipInClient (client coordinates) within the visible client area; null means the
// whole client area. The window DC covers the window rectangle. Release with DeleteDC.
HDC CreateClientDC(const Window& window, const RECT* clipInClient);
HDC CreateWindowDC(const Window& window);

// Draws the non-client area of a window (frames, captions) when it needs it.
void PaintNonClient(Window& window);
// The Windows 3.1 look of frames and captions (frame_look.cpp), the one look of every
// window, drawn with a window DC; `active` is the caption state.
void PaintNonClientArea(HWND window, HDC windowDC, bool active);

// Classes of the layer itself ("#32770", "BUTTON" ...). RegisterClass refuses a
// name already taken by either kind.
ATOM RegisterSystemClass(const WNDCLASS* wndClass);

// Activates a top-level window the way a click does (WA_CLICKACTIVE) or as
// SetActiveWindow does (WA_ACTIVE). Returns the previously active window.
HWND ActivateWindow(HWND window, WORD how);

// Procedure instances: what MakeProcInstance made, or null.
DLGPROC DialogProcOf(FARPROC instance);
HOOKPROC HookProcOf(FARPROC instance);
WNDPROC WindowProcOf(FARPROC instance);

// Destroys every window and forgets every class, timer, message, registered message,
// focus, capture and key state: a fresh USER for the next test in the same process.
// The display stays.
void ResetForTests();

}  // namespace win16::user
