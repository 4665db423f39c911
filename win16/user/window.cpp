// Windows: creation, destruction, showing, geometry, text, window words.
#include <cstring>

#include "win16/gdi/gdi.h"
#include "win16/user/core.h"
#include "win16/rect.h"

namespace win16::user {
namespace {

// Keeps the window records behind the handles: creation links a record into its parent's children
// or the top-level order and then sends the creation messages, and destruction hides, unlinks and
// removes it. A child's rect is in its parent's client coordinates, a top-level window's in screen
// coordinates, and the top-level order runs from bottom to top. Any message sent may destroy the
// window it goes to, so the functions look the handle up again before they go on with the record.
bool IsLastShownTopLevel(const Window& window) {
  if (window.IsChild() || !window.HasVisibleStyle()) return false;
  for (HWND handle : TopLevelZOrder()) {
    const Window* other = LookUpWindow(handle);
    if (other != &window && other->HasVisibleStyle()) return false;
  }
  return true;
}

// Must run while the window still has its visible style, since IsLastShownTopLevel answers false
// for one without it. Hide and DestroyWindow both call it before clearing the bit.
void ReportScreenEmptying(const Window& window) {
  if (IsLastShownTopLevel(window)) ReportLastWindowLeaving();
}

// A child at (10, 20) whose parent's client area starts at (100, 50) on the screen is at (110,
// 70).
RECT WindowRectOnScreen(const Window& window) {
  if (!window.IsChild()) return window.rect;
  Window* parent = LookUpWindow(window.parent);
  POINT origin = parent ? ClientOriginOnScreen(*parent) : POINT{0, 0};
  return Offset(window.rect, origin.x, origin.y);
}

// The parent shows what a child covered before it was hidden, moved or destroyed; the
// display shows what a top-level window covered itself.
void UncoverArea(Window& window) {
  if (window.IsChild()) InvalidateParentArea(window, window.rect);
}

// The window procedure hears of the hiding first, while the window is still visible. If the window
// has gone or lost its visible style after WindowLeaving, the rest is skipped.
void Hide(Window& window) {
  SendMessage(window.handle, WM_SHOWWINDOW, FALSE, 0);
  if (LookUpWindow(window.handle) == nullptr || !window.HasVisibleStyle()) return;
  ReportScreenEmptying(window);
  HWND handle = window.handle;
  WindowLeaving(window);
  Window* leaving = LookUpWindow(handle);
  if (leaving == nullptr || !leaving->HasVisibleStyle()) return;
  // Read before the style bit is cleared: the parent needs repainting if the child was really on
  // view until now.
  bool shown = IsShown(*leaving);
  leaving->style &= ~WS_VISIBLE;
  if (shown) UncoverArea(*leaving);
  if (leaving->displayWindow) leaving->displayWindow->Show(false);
}

// A window that already has the visible style gets no WM_SHOWWINDOW and no erasing; at most it is
// activated.
void Show(Window& window, bool activate) {
  HWND handle = window.handle;
  if (!window.HasVisibleStyle()) {
    SendMessage(handle, WM_SHOWWINDOW, TRUE, 0);
    if (LookUpWindow(handle) == nullptr) return;
    // Set after WM_SHOWWINDOW, so the handler still finds the window hidden, and before activation
    // and the first erasing, which deal with a shown window.
    window.style |= WS_VISIBLE;
    if (window.displayWindow) window.displayWindow->Show(true);
    if (!window.IsChild()) {
    }
    if (activate && !window.IsChild()) ActivateWindow(handle, WA_ACTIVE);
    if (LookUpWindow(handle) != nullptr && IsShown(window)) EraseAtFirstShowing(window);
    if (LookUpWindow(handle) != nullptr && IsShown(window) && !window.IsChild()) {
      SetCursorOverShownWindow(handle);
    }
  } else if (activate && !window.IsChild()) {
    ActivateWindow(handle, WA_ACTIVE);
  }
}

// A client area of 200 by 100 gives 200 in the low word and 100 in the high word.
LPARAM ClientSizeParam(const Window& window) {
  RECT client;
  GetClientRect(window.handle, &client);
  return MAKELONG(client.right, client.bottom);
}

// The client area's distance from the window's corner is added to the window's place in rect. With
// client.left 6, origin.x 2 and rect.left 50, x is 6 - 2 + 50 = 54. The result is in screen
// coordinates for a top-level window and in the parent's client coordinates for a child.
LPARAM ClientOriginParam(const Window& window) {
  RECT client = ClientRectOnSurface(window);
  POINT origin = WindowOriginOnSurface(window);
  short x = static_cast<short>(client.left - origin.x + window.rect.left);
  short y = static_cast<short>(client.top - origin.y + window.rect.top);
  return MAKELONG(x, y);
}

// WM_DESTROY goes to a window before its children and WM_NCDESTROY after them, so a parent's
// handler still finds its children at the first and not at the second.
void DestroyTree(HWND handle) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr) return;
  SendMessage(handle, WM_DESTROY, 0, 0);
  window = LookUpWindow(handle);
  if (window == nullptr) return;
  // A copy, because handlers may change the list during the walk.
  std::vector<HWND> children = window->children;
  for (HWND child : children) {
    // Marked so that a DestroyWindow call on the child from one of its handlers returns at once.
    if (Window* c = LookUpWindow(child)) c->destroying = true;
    DestroyTree(child);
  }
  if (LookUpWindow(handle) != nullptr) SendMessage(handle, WM_NCDESTROY, 0, 0);
  // Timers and queued messages go before the record, so that none is delivered for a handle
  // without a window.
  KillTimersOf(handle);
  PurgeMessagesOf(handle);
  RemoveWindow(handle);
}

// The low byte comes first: bytes 0x34, 0x12 read as 0x1234. With 4 extra bytes, 2 is the highest
// index that fits; beyond that the answer is 0.
WORD ReadExtraWord(const Window& window, short index) {
  if (index < 0 || static_cast<size_t>(index) + 2 > window.extraBytes.size()) return 0;
  return static_cast<WORD>(window.extraBytes[index] | (window.extraBytes[index + 1] << 8));
}

// Does no range check of its own; callers ask ExtraFits first.
void WriteExtraWord(Window& window, short index, WORD value) {
  window.extraBytes[index] = LOBYTE(value);
  window.extraBytes[index + 1] = HIBYTE(value);
}

bool ExtraFits(const Window& window, short index, size_t bytes) {
  return index >= 0 && static_cast<size_t>(index) + bytes <= window.extraBytes.size();
}

// Goes down through the children until none contains the point, and then answers the last window
// reached. Earlier children win where siblings overlap.
HWND ChildFromPoint(Window& parent, POINT screenPoint) {
  POINT origin = ClientOriginOnScreen(parent);
  POINT local{static_cast<int16_t>(screenPoint.x - origin.x),
              static_cast<int16_t>(screenPoint.y - origin.y)};
  for (HWND handle : parent.children) {
    Window* child = LookUpWindow(handle);
    if (child == nullptr || !child->HasVisibleStyle() || !child->IsEnabled()) continue;
    if (!Contains(child->rect, local)) continue;
    // A child that answers HTTRANSPARENT (a group box) lets the point through to the next.
    if (SendMessage(handle, WM_NCHITTEST, 0, MAKELONG(screenPoint.x, screenPoint.y)) == HTTRANSPARENT) continue;
    // The screen point is passed on unchanged, since the next level subtracts its own client
    // origin.
    return ChildFromPoint(*child, screenPoint);
  }
  return parent.handle;
}

}  // namespace

void ResetWindows() {
  // Topmost windows go first. Destroying one can take its owned windows along; their handles are
  // then simply refused by DestroyWindow.
  std::vector<HWND> tops = TopLevelZOrder();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) DestroyWindow(*it);
  // Catches windows that the walk over the top-level order did not reach.
  for (HWND handle : AllWindows()) DestroyWindow(handle);
  ResetWindowTable();
}

}  // namespace win16::user

using namespace win16::user;
// The rectangle value forms, for the calls below as for the module's own code.
using win16::Contains, win16::Height, win16::Intersect, win16::IsEmpty, win16::Offset, win16::Union,
    win16::Width, win16::operator==;

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, short x,
                    short y, short width, short height, HWND parent, HMENU menu,
                    HINSTANCE instance, LPVOID param) {
  const WindowClass* windowClass = FindClass(className);
  if (windowClass == nullptr) return 0;
  bool child = (style & WS_CHILD) != 0;
  Window* parentWindow = LookUpWindow(parent);
  if (child && parentWindow == nullptr) return 0;
  if (!child && parent != 0 && parentWindow == nullptr) return 0;

  auto record = std::make_unique<Window>();
  record->windowClass = windowClass;
  record->proc = windowClass->wc.lpfnWndProc;
  // Held back until the creation messages are over. With the bit already set, Show at the end
  // would take the window for a visible one and skip WM_SHOWWINDOW.
  record->style = style & ~WS_VISIBLE;
  record->exStyle = exStyle;
  record->instance = instance;
  // Negative sizes count as 0: x 10 with width -5 gives left and right both 10.
  record->rect = RECT{x, y, static_cast<int16_t>(x + (width > 0 ? width : 0)),
                      static_cast<int16_t>(y + (height > 0 ? height : 0))};
  record->text = windowName != nullptr ? windowName : "";
  record->extraBytes.assign(windowClass->wc.cbWndExtra > 0 ? windowClass->wc.cbWndExtra : 0, 0);
  if (child) {
    record->parent = parent;
    record->id = HandleValue(menu);
  } else {
    // An owner is always a top-level window: when a child is passed as parent, the top-level
    // window around it becomes the owner.
    record->owner = parentWindow != nullptr ? TopLevelOf(*parentWindow).handle : 0;
  }
  Window& window = AddWindow(std::move(record));
  HWND handle = window.handle;
  // Children get no display window of their own.
  if (!child) {
    window.displayWindow = win16::CurrentDisplay().OpenWindow(handle, window.rect, window.text.c_str(),
                                                              style, exStyle);
  }
  if (child) {
    parentWindow->children.push_back(handle);
  } else {
    MutableZOrder().push_back(handle);
    BringToTop(window);
  }

  // The fields follow the structure's order, with height before width and y before x. The
  // structure is local, so its token is good just for the two messages below.
  CREATESTRUCT create{param, instance, menu, parent, height, width, y, x,
                      static_cast<LONG>(style), windowName, className, exStyle};
  LPARAM createToken = PointerToLParam(&create);
  // 0 from WM_NCCREATE refuses the window, while WM_CREATE refuses with -1.
  if (SendMessage(handle, WM_NCCREATE, 0, createToken) == 0) {
    DestroyWindow(handle);
    return 0;
  }
  if (LookUpWindow(handle) == nullptr) return 0;
  if (SendMessage(handle, WM_CREATE, 0, createToken) == -1) {
    DestroyWindow(handle);
    return 0;
  }
  Window* created = LookUpWindow(handle);
  if (created == nullptr) return 0;
  SendMessage(handle, WM_SIZE, SIZE_RESTORED, ClientSizeParam(*created));
  if ((created = LookUpWindow(handle)) == nullptr) return 0;
  SendMessage(handle, WM_MOVE, 0, ClientOriginParam(*created));
  if ((created = LookUpWindow(handle)) == nullptr) return 0;
  // A child is shown without being activated.
  if ((style & WS_VISIBLE) != 0) Show(*created, !created->IsChild());
  return LookUpWindow(handle) != nullptr ? handle : 0;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, short x, short y,
                  short width, short height, HWND parent, HMENU menu, HINSTANCE instance,
                  LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu,
                        instance, param);
}

// The steps depend on their order: owned windows, hiding, unlinking from the parent, then
// DestroyTree, which sends the last messages and removes the records.
BOOL DestroyWindow(HWND handle) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr || window->destroying) return FALSE;
  // Set before any message goes out, so that a nested call for the same window returns FALSE
  // instead of starting over.
  window->destroying = true;
  if (!window->IsChild()) {
    // Owned windows go first, as Windows destroys them before their owner.
    std::vector<HWND> tops = TopLevelZOrder();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
      Window* other = LookUpWindow(*it);
      if (other != nullptr && other->owner == handle) DestroyWindow(*it);
    }
  }
  if ((window = LookUpWindow(handle)) == nullptr) return TRUE;
  if (window->HasVisibleStyle()) {
    ReportScreenEmptying(*window);
    WindowLeaving(*window);
    if ((window = LookUpWindow(handle)) == nullptr) return TRUE;
    bool shown = IsShown(*window);
    window->style &= ~WS_VISIBLE;
    if (shown) UncoverArea(*window);
  } else {
    WindowLeaving(*window);
  }
  if ((window = LookUpWindow(handle)) == nullptr) return TRUE;
  if (window->IsChild()) {
    if (Window* parent = LookUpWindow(window->parent)) {
      auto& siblings = parent->children;
      // DestroyTree does not touch the parent's list, so the handle has to leave it here.
      siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    }
  }
  DestroyTree(handle);
  return TRUE;
}

BOOL ShowWindow(HWND handle, short command) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr) return FALSE;
  BOOL wasVisible = window->HasVisibleStyle() ? TRUE : FALSE;
  switch (command) {
    case SW_HIDE:
      if (wasVisible) Hide(*window);
      break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
      Show(*window, false);
      break;
    default:
      // Other commands all show the window, and activate it unless it is a child.
      Show(*window, !window->IsChild());
      break;
  }
  return wasVisible;
}

BOOL IsWindow(HWND handle) { return LookUpWindow(handle) != nullptr ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND handle) {
  Window* window = LookUpWindow(handle);
  return window != nullptr && IsShown(*window) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND handle) {
  Window* window = LookUpWindow(handle);
  return window != nullptr && window->IsEnabled() ? TRUE : FALSE;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr) return FALSE;
  BOOL wasDisabled = window->IsEnabled() ? FALSE : TRUE;
  // No change, so no WM_ENABLE and no loss of focus.
  if ((enable != FALSE) == window->IsEnabled()) return wasDisabled;
  if (enable) {
    window->style &= ~WS_DISABLED;
  } else {
    window->style |= WS_DISABLED;
    // Input must not stay with a disabled window or with a child inside it.
    if (IsSelfOrDescendant(handle, GetFocus())) SetFocus(0);
    if (IsSelfOrDescendant(handle, GetCapture())) ReleaseCapture();
  }
  SendMessage(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

void GetClientRect(HWND handle, LPRECT rect) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr || rect == nullptr) {
    if (rect != nullptr) *rect = RECT{0, 0, 0, 0};
    return;
  }
  RECT client = ClientRectOnSurface(*window);
  *rect = RECT{0, 0, Width(client), Height(client)};
}

void GetWindowRect(HWND handle, LPRECT rect) {
  Window* window = LookUpWindow(handle);
  if (rect == nullptr) return;
  *rect = window != nullptr ? WindowRectOnScreen(*window) : RECT{0, 0, 0, 0};
}

// Works in the order z-order, place and size, messages, then showing or hiding, so WM_MOVE and
// WM_SIZE reach the window before it is shown or hidden.
BOOL SetWindowPos(HWND handle, HWND insertAfter, short x, short y, short cx, short cy,
                  UINT flags) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr) return FALSE;
  if ((flags & SWP_NOZORDER) == 0 && !window->IsChild()) {
    if (insertAfter == HWND_TOPMOST) window->exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) window->exStyle &= ~WS_EX_TOPMOST;
    if (insertAfter == HWND_BOTTOM) {
      SendToBottom(*window);
    } else {
      BringToTop(*window);
    }
  }

  RECT old = window->rect;
  RECT moved = old;
  // Without SWP_NOMOVE the whole rectangle shifts. From left 10 to x 30 the offset is 20; right
  // and bottom are then set again from the new corner.
  if ((flags & SWP_NOMOVE) == 0) moved = Offset(moved, x - old.left, y - old.top);
  if ((flags & SWP_NOSIZE) == 0) {
    moved.right = static_cast<int16_t>(moved.left + (cx > 0 ? cx : 0));
    moved.bottom = static_cast<int16_t>(moved.top + (cy > 0 ? cy : 0));
  } else {
    moved.right = static_cast<int16_t>(moved.left + Width(old));
    moved.bottom = static_cast<int16_t>(moved.top + Height(old));
  }
  bool movedPlace = moved.left != old.left || moved.top != old.top;
  bool resized = Width(moved) != Width(old) || Height(moved) != Height(old);
  bool redraw = (flags & SWP_NOREDRAW) == 0;

  if (movedPlace || resized) {
    // Before rect changes, because UncoverArea repaints the place held in rect, which must still
    // be the old one.
    if (IsShown(*window)) UncoverArea(*window);
    window->rect = moved;
    if (window->displayWindow) window->displayWindow->Place(moved);
    if (IsShown(*window)) {
      // A top-level window that just moved keeps its contents. A child is drawn again even after a
      // plain move.
      if (redraw && (resized || window->IsChild())) {
        PaintNonClient(*window);
        InvalidateClient(*window, nullptr, true);
      }
    }
    if (movedPlace) SendMessage(handle, WM_MOVE, 0, ClientOriginParam(*window));
    // TRUE even if the handler destroyed the window, as the move itself was done.
    if ((window = LookUpWindow(handle)) == nullptr) return TRUE;
    if (resized) SendMessage(handle, WM_SIZE, SIZE_RESTORED, ClientSizeParam(*window));
    if ((window = LookUpWindow(handle)) == nullptr) return TRUE;
  }
  if ((flags & SWP_SHOWWINDOW) != 0) Show(*window, (flags & SWP_NOACTIVATE) == 0);
  if ((flags & SWP_HIDEWINDOW) != 0 && window->HasVisibleStyle()) Hide(*window);
  return TRUE;
}

void SetWindowText(HWND handle, LPCSTR text) {
  // The text is changed by whoever handles WM_SETTEXT. Null is sent as an empty string.
  SendMessage(handle, WM_SETTEXT, 0, PointerToLParam(text != nullptr ? text : ""));
}

short GetWindowText(HWND handle, LPSTR buffer, short size) {
  if (buffer == nullptr || size <= 0) return 0;
  // Leaves a valid empty string if the handler writes nothing.
  buffer[0] = '\0';
  return static_cast<short>(
      SendMessage(handle, WM_GETTEXT, static_cast<WPARAM>(size), PointerToLParam(buffer)));
}

HWND GetParent(HWND handle) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr) return 0;
  return window->IsChild() ? window->parent : window->owner;
}

WORD GetWindowWord(HWND handle, short index) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr) return 0;
  switch (index) {
    case GWW_ID:
      return window->id;
    case GWW_HINSTANCE:
      return HandleValue(window->instance);
    case GWW_HWNDPARENT:
      return HandleValue(GetParent(handle));
    default:
      return ReadExtraWord(*window, index);
  }
}

WORD SetWindowWord(HWND handle, short index, WORD value) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr) return 0;
  // Read before the write, as the old value is the answer.
  WORD previous = GetWindowWord(handle, index);
  if (index == GWW_ID) {
    window->id = value;
  } else if (index == GWW_HINSTANCE) {
    window->instance = HINSTANCE(value);
  } else if (ExtraFits(*window, index, 2)) {
    WriteExtraWord(*window, index, value);
  }
  return previous;
}

LONG GetWindowLong(HWND handle, short index) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr) return 0;
  if (index == GWL_STYLE) return static_cast<LONG>(window->style);
  if (index == GWL_EXSTYLE) return static_cast<LONG>(window->exStyle);
  if (!ExtraFits(*window, index, 4)) return 0;
  // Low word first: 0x5678 at index and 0x1234 at index + 2 give 0x12345678.
  return static_cast<LONG>(ReadExtraWord(*window, index) |
                           (static_cast<DWORD>(ReadExtraWord(*window, index + 2)) << 16));
}

LONG SetWindowLong(HWND handle, short index, LONG value) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr) return 0;
  LONG previous = GetWindowLong(handle, index);
  if (index == GWL_STYLE) {
    // The parent's area is repainted when the new style makes a child appear or disappear.
    bool wasShown = IsShown(*window);
    window->style = static_cast<DWORD>(value);
    if (wasShown != IsShown(*window)) UncoverArea(*window);
  } else if (index == GWL_EXSTYLE) {
    window->exStyle = static_cast<DWORD>(value);
  } else if (ExtraFits(*window, index, 4)) {
    WriteExtraWord(*window, index, LOWORD(value));
    WriteExtraWord(*window, static_cast<short>(index + 2), HIWORD(value));
  }
  return previous;
}

HWND WindowFromPoint(POINT point) {
  const auto& z = TopLevelZOrder();
  // From the end of the order, where the topmost window is. The first visible window containing
  // the point settles the answer.
  for (auto it = z.rbegin(); it != z.rend(); ++it) {
    Window* window = LookUpWindow(*it);
    if (window != nullptr && window->HasVisibleStyle() && Contains(window->rect, point)) {
      return ChildFromPoint(*window, point);
    }
  }
  return 0;
}

void ClientToScreen(HWND handle, LPPOINT point) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr || point == nullptr) return;
  POINT origin = ClientOriginOnScreen(*window);
  point->x = static_cast<int16_t>(point->x + origin.x);
  point->y = static_cast<int16_t>(point->y + origin.y);
}

// The reverse of ClientToScreen: with the client origin at (100, 50), screen point (120, 80)
// becomes (20, 30). Points left of or above the client area come out negative.
void ScreenToClient(HWND handle, LPPOINT point) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr || point == nullptr) return;
  POINT origin = ClientOriginOnScreen(*window);
  point->x = static_cast<int16_t>(point->x - origin.x);
  point->y = static_cast<int16_t>(point->y - origin.y);
}
