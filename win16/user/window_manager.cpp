// The window table, the top-level z-order and window geometry.
#include <algorithm>
#include <unordered_map>

#include "win16/gdi/dc_factory.h"
#include "win16/gdi/trace.h"
#include "win16/user/core.h"
#include "win16/rect.h"

namespace win16::user {
namespace {

// Handles start well above the small numbers that HWND_BOTTOM and friends use, and
// a destroyed window's handle is not given out again until the counter wraps.
constexpr HWND kFirstWindowHandle{0x0100};
constexpr HWND kLastWindowHandle{0xFF00};

// Owns the windows. A Window keeps its address when the map rehashes, so pointers and references
// to it hold until RemoveWindow or ResetWindowTable.
struct WindowTable {
  std::unordered_map<HWND, std::unique_ptr<Window>> windows;
  std::vector<HWND> zOrder;  // top-level windows, bottom to top
  HWND nextHandle = kFirstWindowHandle;
};

WindowTable& Table() {
  static WindowTable table;
  return table;
}

// Gives 0x0100, 0x0101 and so on up to 0xFF00, then starts over at 0x0100 and passes over handles
// still in the table. A handle counts as taken only once its window is inserted.
HWND FreeHandle() {
  WindowTable& table = Table();
  for (;;) {
    HWND candidate = table.nextHandle;
    table.nextHandle = candidate >= kLastWindowHandle ? kFirstWindowHandle
                                                      : HWND(HandleValue(candidate) + 1);
    if (table.windows.find(candidate) == table.windows.end()) return candidate;
  }
}

// Client rectangle of a window in its own window coordinates (0, 0 = window corner).
RECT ClientInWindow(const Window& window) {
  Insets insets = NonClientInsets(window.style, window.exStyle);
  short width = static_cast<short>(window.rect.right - window.rect.left);
  short height = static_cast<short>(window.rect.bottom - window.rect.top);
  // A 200 by 100 window with a 4-pixel frame and a caption has insets 4, 23, 4, 4 and so the
  // client rectangle 4, 23, 196, 96.
  RECT r{insets.left, insets.top, static_cast<int16_t>(width - insets.right),
         static_cast<int16_t>(height - insets.bottom)};
  // A window smaller than its insets gets an empty client area instead of an inverted one.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

}  // namespace

// Sets the handle, overwriting what the record held. The z-order is left alone: a top-level window
// has to be entered through MutableZOrder.
Window& AddWindow(std::unique_ptr<Window> window) {
  window->handle = FreeHandle();
  Window& added = *window;
  // The key is read through the reference, since window itself may already be moved from when the
  // arguments are evaluated.
  Table().windows.emplace(added.handle, std::move(window));
  return added;
}

// Frees the Window together with its display device, so references to it end here. The parent's
// children list and the window's own children are not touched.
void RemoveWindow(HWND handle) {
  WindowTable& table = Table();
  auto& z = table.zOrder;
  z.erase(std::remove(z.begin(), z.end(), handle), z.end());
  table.windows.erase(handle);
}

std::vector<HWND>& MutableZOrder() { return Table().zOrder; }
const std::vector<HWND>& TopLevelZOrder() { return Table().zOrder; }

// A snapshot in no particular order. It stays iterable while windows come and go, but its handles
// may then be stale.
std::vector<HWND> AllWindows() {
  std::vector<HWND> handles;
  for (const auto& entry : Table().windows) handles.push_back(entry.first);
  return handles;
}

void ResetWindowTable() { Table() = WindowTable{}; }

// A window marked destroying is still found until RemoveWindow takes it out.
Window* LookUpWindow(HWND handle) {
  if (handle == 0) return nullptr;
  auto& windows = Table().windows;
  auto found = windows.find(handle);
  return found == windows.end() ? nullptr : found->second.get();
}

Window& TopLevelOf(Window& window) {
  Window* current = &window;
  while (current->IsChild()) {
    Window* parent = LookUpWindow(current->parent);
    // With its parent gone, the last window reached stands in as the top, so the result always
    // refers to a real window.
    if (parent == nullptr) break;
    current = parent;
  }
  return *current;
}

bool IsShown(const Window& window) {
  const Window* current = &window;
  for (;;) {
    if (!current->HasVisibleStyle()) return false;
    if (!current->IsChild()) return true;
    current = LookUpWindow(current->parent);
    // A broken parent chain counts as not shown.
    if (current == nullptr) return false;
  }
}

bool AcceptsInput(const Window& window) {
  const Window* current = &window;
  for (;;) {
    if (!current->IsEnabled()) return false;
    if (!current->IsChild()) return true;
    current = LookUpWindow(current->parent);
    if (current == nullptr) return false;
  }
}

bool IsSelfOrDescendant(HWND ancestor, HWND handle) {
  if (ancestor == 0) return false;
  // Follows parents only, not owners: an owned dialog is no descendant of its owner.
  for (Window* current = LookUpWindow(handle); current != nullptr;
       current = current->IsChild() ? LookUpWindow(current->parent) : nullptr) {
    if (current->handle == ancestor) return true;
  }
  return false;
}

Insets NonClientInsets(DWORD style, DWORD exStyle) {
  short frame = 0;
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so this matches WS_DLGFRAME without
  // WS_BORDER. A plain caption window falls to the 1-pixel border and gets a top inset of 1 + 19 =
  // 20.
  if ((exStyle & WS_EX_DLGMODALFRAME) != 0 || (style & WS_CAPTION) == WS_DLGFRAME) {
    frame = kDialogFrameWidth;
  } else if ((style & WS_BORDER) != 0) {
    frame = kBorderWidth;
  }
  short caption = (style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0;
  return Insets{frame, static_cast<short>(frame + caption), frame, frame};
}

// Recurses with ClientRectOnSurface up to the top-level window, whose corner is 0, 0 of the
// surface. In a parent with insets 1, 20, a child at 10, 5 starts at 11, 25.
POINT WindowOriginOnSurface(const Window& window) {
  if (!window.IsChild()) return POINT{0, 0};
  const Window* parent = LookUpWindow(window.parent);
  if (parent == nullptr) return POINT{0, 0};
  RECT parentClient = ClientRectOnSurface(*parent);
  return POINT{static_cast<int16_t>(parentClient.left + window.rect.left),
               static_cast<int16_t>(parentClient.top + window.rect.top)};
}

RECT ClientRectOnSurface(const Window& window) {
  POINT origin = WindowOriginOnSurface(window);
  return Offset(ClientInWindow(window), origin.x, origin.y);
}

RECT VisibleClientOnSurface(const Window& window) {
  RECT visible = ClientRectOnSurface(window);
  const Window* current = &window;
  // Every ancestor has to cut the rectangle, as a parent may itself reach outside its own parent's
  // client area.
  while (current->IsChild()) {
    current = LookUpWindow(current->parent);
    if (current == nullptr) break;
    visible = Intersect(visible, ClientRectOnSurface(*current));
  }
  return visible;
}

POINT ClientOriginOnScreen(const Window& window) {
  Window& top = TopLevelOf(const_cast<Window&>(window));
  RECT client = ClientRectOnSurface(window);
  // Only the top-level rect is in screen coordinates. With it at 100, 50 and a client corner at
  // 11, 25 on the surface, the result is 111, 75.
  return POINT{static_cast<int16_t>(top.rect.left + client.left),
               static_cast<int16_t>(top.rect.top + client.top)};
}

namespace {

// A DC on the top-level window's pixels, wherever they are kept.
HDC CreateTopLevelDC(Window& top, POINT origin, RECT clip, GdiTrace* trace) {
  return CreateDeviceDC(top.displayWindow.get(), origin, clip, trace);
}

}  // namespace

HDC CreateClientDC(const Window& window, const RECT* clipInClient) {
  Window& top = TopLevelOf(const_cast<Window&>(window));
  RECT client = ClientRectOnSurface(window);
  RECT clip = VisibleClientOnSurface(window);
  if (clipInClient != nullptr) {
    // The caller's clip is moved from client to surface coordinates and can only narrow the
    // visible area.
    clip = Intersect(clip, Offset(*clipInClient, client.left, client.top));
  }
  return CreateTopLevelDC(top, POINT{client.left, client.top}, clip, TraceOf(window));
}

HDC CreateWindowDC(const Window& window) {
  Window& top = TopLevelOf(const_cast<Window&>(window));
  POINT origin = WindowOriginOnSurface(window);
  RECT whole = Offset(RECT{0, 0, static_cast<int16_t>(window.rect.right - window.rect.left),
                           static_cast<int16_t>(window.rect.bottom - window.rect.top)},
                      origin.x, origin.y);
  if (window.IsChild()) {
    if (const Window* parent = LookUpWindow(window.parent)) {
      // Clipped to the parent's visible client area, not the window's own, which would cut off the
      // frame this DC is meant to paint.
      whole = Intersect(whole, VisibleClientOnSurface(*parent));
    }
  }
  return CreateTopLevelDC(top, origin, whole, nullptr);
}

}  // namespace win16::user
