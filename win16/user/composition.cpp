// The screen: visible top-level windows composed in z-order over the desktop,
// recomposed only where something changed, and presented through the display.
#include <cstring>

#include "win16/display/desktop_colour.h"
#include "win16/user/core.h"
#include "win16/rect.h"

namespace win16::user {
namespace {

// Past this many separate changes, one bounding rectangle is cheaper to handle.
constexpr size_t kMaxPresentedRects = 32;

struct Compositor {
  Surface screen;
  std::vector<RECT> damage;
  RECT presented{0, 0, 0, 0};
};

// Never destroyed: a display may keep the screen until the very end of the process.
Compositor& Screen() {
  static Compositor* compositor = new Compositor;
  return *compositor;
}

void FillDesktop(Surface& screen, const RECT& r) {
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* row = &screen.At(r.left, y);
    std::fill(row, row + Width(r), kDesktopColour);
  }
}

void CopyWindow(Surface& screen, const Window& window, const RECT& r) {
  RECT area = Intersect(r, window.rect);
  const Surface& source = *window.surface;
  RECT surfaceOnScreen{window.rect.left, window.rect.top,
                       static_cast<int16_t>(window.rect.left + source.width),
                       static_cast<int16_t>(window.rect.top + source.height)};
  area = Intersect(area, surfaceOnScreen);
  if (IsEmpty(area)) return;
  size_t count = static_cast<size_t>(Width(area));
  for (int y = area.top; y < area.bottom; ++y) {
    const uint32_t* from = source.pixels.data() +
                           static_cast<size_t>(y - window.rect.top) * source.width +
                           (area.left - window.rect.left);
    std::memcpy(&screen.At(area.left, y), from, count * sizeof(uint32_t));
  }
}

void Recompose(Surface& screen, const std::vector<const Window*>& shown, const RECT& r) {
  // Start at the highest window that covers the whole rectangle: nothing below it shows.
  size_t first = 0;
  bool covered = false;
  for (size_t i = shown.size(); i-- > 0;) {
    if (Contains(shown[i]->rect, r) && shown[i]->surface->width == Width(shown[i]->rect) &&
        shown[i]->surface->height == Height(shown[i]->rect)) {
      first = i;
      covered = true;
      break;
    }
  }
  if (!covered) FillDesktop(screen, r);
  for (size_t i = first; i < shown.size(); ++i) CopyWindow(screen, *shown[i], r);
}

std::vector<RECT> TakeDamage(Compositor& compositor) {
  RECT whole{0, 0, compositor.screen.width, compositor.screen.height};
  std::vector<RECT> rects;
  for (const RECT& r : compositor.damage) {
    RECT cut = Intersect(r, whole);
    if (IsEmpty(cut)) continue;
    bool merged = false;
    for (RECT& existing : rects) {
      if (Contains(existing, cut)) {
        merged = true;
        break;
      }
      if (Contains(cut, existing)) {
        existing = cut;
        merged = true;
        break;
      }
    }
    if (!merged) rects.push_back(cut);
  }
  compositor.damage.clear();
  if (rects.size() > kMaxPresentedRects) {
    RECT bounds = rects.front();
    for (const RECT& r : rects) bounds = Union(bounds, r);
    rects.assign(1, bounds);
  }
  return rects;
}

}  // namespace

void DamageScreen(const RECT& screenRect) {
  if (!IsEmpty(screenRect)) Screen().damage.push_back(screenRect);
}

bool PresentChanges() {
  Compositor& compositor = Screen();
  Display& display = CurrentDisplay();
  int16_t width = display.ScreenWidth();
  int16_t height = display.ScreenHeight();
  compositor.presented = RECT{0, 0, width, height};
  // The desktop composes windows that it shows itself: nothing to copy here.
  if (display.ShowsWindowsItself()) {
    compositor.damage.clear();
    display.Flush();
    return false;
  }
  if (compositor.screen.width != width || compositor.screen.height != height) {
    compositor.screen.Resize(width, height, kDesktopColour);
    compositor.screen.TakeDirty();
    DamageScreen(RECT{0, 0, width, height});
  }
  std::vector<const Window*> shown;
  for (HWND handle : TopLevelZOrder()) {
    Window* window = LookUpWindow(handle);
    if (window == nullptr || window->surface == nullptr) continue;
    std::vector<RECT> changed = window->surface->TakeDirty();
    if (!window->HasVisibleStyle()) continue;
    shown.push_back(window);
    for (const RECT& r : changed) DamageScreen(Offset(r, window->rect.left, window->rect.top));
  }
  if (compositor.damage.empty()) return false;
  std::vector<RECT> rects = TakeDamage(compositor);
  if (rects.empty()) return false;
  for (const RECT& r : rects) Recompose(compositor.screen, shown, r);
  display.Present(compositor.screen, rects);
  return true;
}

const Surface& ComposedScreen() { return Screen().screen; }

RECT PresentedScreenRect() { return Screen().presented; }

void ResetComposition() { Screen() = Compositor{}; }

}  // namespace win16::user
