// Update regions, WM_PAINT, device contexts for windows, non-client painting.
#include "win16/gdi/gdi.h"
#include "win16/user/core.h"
#include "win16/rect.h"

namespace win16::user {
namespace {

// Invalidation only marks windows: each has one bounding rectangle in client coordinates, an erase
// flag and a flag for its frame. NextPaintMessage turns these marks into WM_PAINT when the queue
// asks, UpdateWindow sends it at once, and BeginPaint clears the marks and hands the area to the
// painter. Since a message handler may destroy windows, code that needs a window after SendMessage
// looks it up again by handle.
bool HasNonClientArea(const Window& window) {
  Insets insets = NonClientInsets(window.style, window.exStyle);
  return insets.left != 0 || insets.top != 0 || insets.right != 0 || insets.bottom != 0;
}

RECT WholeClient(const Window& window) {
  RECT client = ClientRectOnSurface(window);
  return RECT{0, 0, Width(client), Height(client)};
}

void Invalidate(Window& window, const RECT* rectInClient, bool erase, bool children) {
  RECT client = WholeClient(window);
  // The area is clipped to the client; if nothing remains, no flag changes, not even the erase
  // flag.
  RECT area = rectInClient != nullptr ? Intersect(*rectInClient, client) : client;
  if (IsEmpty(area)) return;
  // One rectangle stands for the whole region, so it can cover more than was asked: (0,0,10,10)
  // and (90,90,100,100) become (0,0,100,100).
  window.invalid = window.hasInvalid ? Union(window.invalid, area) : area;
  window.hasInvalid = true;
  // The flag is only ever raised here, so a later call without erase does not cancel an earlier
  // request.
  if (erase) window.eraseNeeded = true;
  if (!children) return;
  for (HWND handle : window.children) {
    Window* child = LookUpWindow(handle);
    if (child == nullptr || !child->HasVisibleStyle()) continue;
    RECT overlap = Intersect(area, child->rect);
    if (IsEmpty(overlap)) continue;
    Insets insets = NonClientInsets(child->style, child->exStyle);
    // From the parent's client coordinates to the child's: with the child at left 50 and a left
    // inset of 2, an overlap starting at 60 starts at 8. Parts over the child's frame fall outside
    // its client and are clipped in the recursive call.
    RECT inChild = Offset(overlap, -child->rect.left - insets.left, -child->rect.top - insets.top);
    if (HasNonClientArea(*child)) child->ncPaintNeeded = true;
    Invalidate(*child, &inChild, erase, true);
  }
}

// A parent is found before its children, so it paints first and they draw after it.
Window* FindInvalid(Window& window) {
  if (window.hasInvalid || window.ncPaintNeeded) return &window;
  for (auto it = window.children.rbegin(); it != window.children.rend(); ++it) {
    Window* child = LookUpWindow(*it);
    if (child == nullptr || !child->HasVisibleStyle()) continue;
    if (Window* found = FindInvalid(*child)) return found;
  }
  return nullptr;
}

void UpdateNow(Window& window) {
  HWND handle = window.handle;
  if (!IsShown(window)) return;
  if (window.hasInvalid || window.ncPaintNeeded) SendMessage(handle, WM_PAINT, 0, 0);
  Window* after = LookUpWindow(handle);
  if (after == nullptr) return;
  // The list is copied because a child's WM_PAINT handler may create or destroy siblings during
  // the walk.
  std::vector<HWND> children = after->children;
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (Window* child = LookUpWindow(*it)) UpdateNow(*child);
  }
}

}  // namespace

void PaintNonClient(Window& window) {
  // Cleared even for a window without a frame; otherwise FindInvalid would keep returning it.
  window.ncPaintNeeded = false;
  if (!HasNonClientArea(window)) return;
  HDC dc = CreateWindowDC(window);
  if (dc == 0) return;
  PaintNonClientArea(window.handle, dc, window.captionActive);
  DeleteDC(dc);
}

void InvalidateClient(Window& window, const RECT* rectInClient, bool erase) {
  Invalidate(window, rectInClient, erase, true);
}

void InvalidateExposed(Window& window, const RECT& rectInWindow) {
  RECT client = ClientRectOnSurface(window);
  // The frame is marked only when the exposed part reaches outside the client. With the client at
  // (4,24,104,124), exposing (0,20,14,34) marks the frame and invalidates (0,0,10,10) in client
  // coordinates.
  if (HasNonClientArea(window) && !Contains(client, rectInWindow)) window.ncPaintNeeded = true;
  RECT inClient = Offset(Intersect(rectInWindow, client), -client.left, -client.top);
  if (!IsEmpty(inClient)) Invalidate(window, &inClient, true, true);
}

void InvalidateParentArea(Window& child, const RECT& rectInParent) {
  Window* parent = LookUpWindow(child.parent);
  if (parent == nullptr) return;
  Invalidate(*parent, &rectInParent, true, true);
}

void EraseAtFirstShowing(Window& window) {
  HWND handle = window.handle;
  if (HasNonClientArea(window)) SendMessage(handle, WM_NCPAINT, 0, 0);
  Window* shown = LookUpWindow(handle);
  if (shown == nullptr) return;
  // WM_NCPAINT has just been sent, so the frame need not be asked for again.
  shown->ncPaintNeeded = false;
  HDC dc = CreateClientDC(*shown, nullptr);
  SendMessage(handle, WM_ERASEBKGND, static_cast<WPARAM>(dc), 0);
  DeleteDC(dc);
  if ((shown = LookUpWindow(handle)) == nullptr) return;
  // The background was erased above, so this adds no erase request, and it leaves out the
  // children, which the loop below marks with one.
  Invalidate(*shown, nullptr, false, false);
  for (HWND childHandle : shown->children) {
    Window* child = LookUpWindow(childHandle);
    if (child == nullptr || !child->HasVisibleStyle()) continue;
    if (HasNonClientArea(*child)) child->ncPaintNeeded = true;
    Invalidate(*child, nullptr, true, true);
  }
}

// The marks stay set here, so the same window is offered again until BeginPaint or another call
// clears them. With a filter only that window is checked, not its children.
bool NextPaintMessage(MSG* msg, HWND filter) {
  Window* found = nullptr;
  if (filter != 0) {
    Window* window = LookUpWindow(filter);
    if (window != nullptr && IsShown(*window) && (window->hasInvalid || window->ncPaintNeeded)) {
      found = window;
    }
  } else {
    const auto& z = TopLevelZOrder();
    for (auto it = z.rbegin(); it != z.rend() && found == nullptr; ++it) {
      Window* top = LookUpWindow(*it);
      if (top != nullptr && top->HasVisibleStyle()) found = FindInvalid(*top);
    }
  }
  if (found == nullptr) return false;
  *msg = MakeMessage(found->handle, WM_PAINT, 0, 0);
  return true;
}

}  // namespace win16::user

using namespace win16::user;
// The rectangle value forms, for the calls below as for the module's own code.
using win16::Contains, win16::Height, win16::Intersect, win16::IsEmpty, win16::Offset, win16::Union,
    win16::Width, win16::operator==;

HDC GetDC(HWND handle) {
  Window* window = LookUpWindow(handle);
  return window != nullptr ? CreateClientDC(*window, nullptr) : 0;
}

short ReleaseDC(HWND, HDC dc) { return DeleteDC(dc) ? 1 : 0; }

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr || paint == nullptr) return 0;
  if (window->ncPaintNeeded) {
    // Cleared before the message goes out, so that a frame request made by the handler survives.
    window->ncPaintNeeded = false;
    SendMessage(handle, WM_NCPAINT, 0, 0);
    if ((window = LookUpWindow(handle)) == nullptr) return 0;
  }
  // When only the frame was marked, the client area to paint is empty.
  RECT area = window->hasInvalid ? window->invalid : RECT{0, 0, 0, 0};
  bool erase = window->eraseNeeded;
  // Both marks are cleared before WM_ERASEBKGND, so an invalidation made while erasing counts as
  // new.
  window->hasInvalid = false;
  window->eraseNeeded = false;
  HDC dc = CreateClientDC(*window, &area);
  paint->hdc = dc;
  paint->rcPaint = area;
  paint->fErase = FALSE;
  // A handler that returns 0 has not erased, and fErase tells the painter to do it.
  if (erase) paint->fErase = SendMessage(handle, WM_ERASEBKGND, static_cast<WPARAM>(dc), 0) == 0 ? TRUE : FALSE;
  return dc;
}

void EndPaint(HWND, const PAINTSTRUCT* paint) {
  if (paint != nullptr && paint->hdc != 0) DeleteDC(paint->hdc);
}

void InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
  if (handle == 0) {
    for (HWND top : TopLevelZOrder()) InvalidateRect(top, nullptr, erase);
    return;
  }
  Window* window = LookUpWindow(handle);
  if (window != nullptr) InvalidateClient(*window, rect, erase != FALSE);
}

void ValidateRect(HWND handle, const RECT* rect) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr || !window->hasInvalid) return;
  // The region is dropped whole or not at all: with (0,0,100,100) invalid, validating (0,0,50,100)
  // changes nothing. The frame mark is left alone either way.
  if (rect == nullptr || Contains(*rect, window->invalid)) {
    window->hasInvalid = false;
    window->eraseNeeded = false;
  }
}

void UpdateWindow(HWND handle) {
  if (Window* window = LookUpWindow(handle)) UpdateNow(*window);
}
