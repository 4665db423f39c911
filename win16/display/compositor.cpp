#include "win16/display/compositor.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "win16/gdi/memory_device.h"

namespace win16 {
namespace {

constexpr uint32_t kDesktopColour = 0xC0C0C0;
// What a window shows before it first paints, and where it grows.
constexpr uint32_t kNewWindowColour = 0xFFFFFF;
// Past this many separate changes, one bounding rectangle is cheaper to handle.
constexpr size_t kMaxPresentedRects = 32;

int16_t Width(const RECT& r) { return static_cast<int16_t>(r.right - r.left); }
int16_t Height(const RECT& r) { return static_cast<int16_t>(r.bottom - r.top); }
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}
RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}
RECT Union(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}
RECT Offset(const RECT& r, int dx, int dy) {
  return RECT{static_cast<int16_t>(r.left + dx), static_cast<int16_t>(r.top + dy),
              static_cast<int16_t>(r.right + dx), static_cast<int16_t>(r.bottom + dy)};
}

}  // namespace

class ComposedWindow;

class Compositor::State {
 public:
  void Damage(const RECT& screenRect) {
    if (!IsEmpty(screenRect)) damage.push_back(screenRect);
  }

  Surface screen;
  std::vector<RECT> damage;
  std::vector<const ComposedWindow*> lastShown;  // bottom to top, as last composed
  FirstShown firstShown;
  bool anyShown = false;
};

// A window of the composed screen: GDI draws on its surface; where it lies and whether
// it shows damages the screen.
class ComposedWindow final : public DisplayWindow {
 public:
  ComposedWindow(std::shared_ptr<Compositor::State> state, const RECT& rect, LPCSTR caption)
      : state_(std::move(state)), rect_(rect), caption_(caption ? caption : "") {
    surface_.RememberUniformFills();  // only GDI draws on it
    surface_.Resize(Width(rect), Height(rect), kNewWindowColour);
    memory_.Attach(&surface_);
  }
  ~ComposedWindow() override {
    if (shown_) state_->Damage(rect_);
    auto& last = state_->lastShown;
    last.erase(std::remove(last.begin(), last.end(), this), last.end());
  }

  bool Of(const Compositor::State* state) const { return state_.get() == state; }
  bool Shown() const { return shown_; }
  const RECT& Rect() const { return rect_; }
  Surface& Pixels() { return surface_; }
  const Surface& Pixels() const { return surface_; }

  void Show(bool visible) override {
    if (visible == shown_) return;
    shown_ = visible;
    if (visible && !state_->anyShown) {
      state_->anyShown = true;
      if (state_->firstShown) state_->firstShown(rect_, caption_.c_str());
    }
    state_->Damage(rect_);
  }

  void Place(const RECT& rect) override {
    if (Width(rect) != surface_.width || Height(rect) != surface_.height) {
      surface_.Resize(Width(rect), Height(rect), kNewWindowColour);
    }
    if (shown_) {
      state_->Damage(rect_);
      state_->Damage(rect);
    }
    rect_ = rect;
  }

  int16_t DeviceWidth() const override { return memory_.DeviceWidth(); }
  int16_t DeviceHeight() const override { return memory_.DeviceHeight(); }
  void Line(int x0, int y0, int x1, int y1, const gdi::PenInfo& pen, const RECT& clip) override {
    memory_.Line(x0, y0, x1, y1, pen, clip);
  }
  void Fill(const RECT& area, uint32_t pixel) override { memory_.Fill(area, pixel); }
  void Point(int x, int y, uint32_t pixel) override { memory_.Point(x, y, pixel); }
  void Glyph(int left, int top, const uint16_t* rows, int firstColumn, int endColumn, int firstRow,
             int endRow, uint32_t ink) override {
    memory_.Glyph(left, top, rows, firstColumn, endColumn, firstRow, endRow, ink);
  }
  void InvertDottedFrame(int left, int top, int right, int bottom, int phase,
                         const RECT& clip) override {
    memory_.InvertDottedFrame(left, top, right, bottom, phase, clip);
  }
  bool ReadPixel(int x, int y, uint32_t* pixel) const override {
    return memory_.ReadPixel(x, y, pixel);
  }

 private:
  std::shared_ptr<Compositor::State> state_;
  RECT rect_;
  std::string caption_;
  Surface surface_;
  gdi::MemoryDevice memory_;
  bool shown_ = false;
};

namespace {

void FillDesktop(Surface& screen, const RECT& r) {
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* row = &screen.At(r.left, y);
    std::fill(row, row + Width(r), kDesktopColour);
  }
}

void CopyWindow(Surface& screen, const ComposedWindow& window, const RECT& r) {
  const RECT& place = window.Rect();
  const Surface& source = window.Pixels();
  RECT surfaceOnScreen{place.left, place.top, static_cast<int16_t>(place.left + source.width),
                       static_cast<int16_t>(place.top + source.height)};
  RECT area = Intersect(Intersect(r, place), surfaceOnScreen);
  if (IsEmpty(area)) return;
  size_t count = static_cast<size_t>(Width(area));
  for (int y = area.top; y < area.bottom; ++y) {
    const uint32_t* from = source.pixels.data() +
                           static_cast<size_t>(y - place.top) * source.width +
                           (area.left - place.left);
    std::memcpy(&screen.At(area.left, y), from, count * sizeof(uint32_t));
  }
}

void Recompose(Surface& screen, const std::vector<const ComposedWindow*>& shown, const RECT& r) {
  // Start at the highest window that covers the whole rectangle: nothing below it shows.
  size_t first = 0;
  bool covered = false;
  for (size_t i = shown.size(); i-- > 0;) {
    const RECT& place = shown[i]->Rect();
    if (Contains(place, r) && shown[i]->Pixels().width == Width(place) &&
        shown[i]->Pixels().height == Height(place)) {
      first = i;
      covered = true;
      break;
    }
  }
  if (!covered) FillDesktop(screen, r);
  for (size_t i = first; i < shown.size(); ++i) CopyWindow(screen, *shown[i], r);
}

std::vector<RECT> TakeDamage(Compositor::State& state) {
  RECT whole{0, 0, state.screen.width, state.screen.height};
  std::vector<RECT> rects;
  for (const RECT& r : state.damage) {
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
  state.damage.clear();
  if (rects.size() > kMaxPresentedRects) {
    RECT bounds = rects.front();
    for (const RECT& r : rects) bounds = Union(bounds, r);
    rects.assign(1, bounds);
  }
  return rects;
}

}  // namespace

Compositor::Compositor() : state_(std::make_shared<State>()) {}

Compositor::~Compositor() { state_->firstShown = nullptr; }

std::unique_ptr<DisplayWindow> Compositor::OpenWindow(const RECT& rect, LPCSTR caption) {
  return std::make_unique<ComposedWindow>(state_, rect, caption);
}

void Compositor::OnFirstShown(FirstShown callback) { state_->firstShown = std::move(callback); }

const Surface& Compositor::Screen() const { return state_->screen; }

bool Compositor::Compose(const std::vector<DisplayWindow*>& zOrder, int16_t width,
                         int16_t height, std::vector<RECT>* dirty) {
  State& state = *state_;
  if (state.screen.width != width || state.screen.height != height) {
    state.screen.Resize(width, height, kDesktopColour);
    state.screen.TakeDirty();
    state.Damage(RECT{0, 0, width, height});
  }
  std::vector<const ComposedWindow*> shown;
  for (DisplayWindow* device : zOrder) {
    auto* window = dynamic_cast<ComposedWindow*>(device);
    if (window == nullptr || !window->Of(&state)) continue;
    std::vector<RECT> changed = window->Pixels().TakeDirty();
    if (!window->Shown()) continue;
    shown.push_back(window);
    const RECT& place = window->Rect();
    for (const RECT& r : changed) state.Damage(Offset(r, place.left, place.top));
  }
  // A window that changed its place in the order shows differently where it lies.
  for (size_t i = 0; i < shown.size(); ++i) {
    if (i >= state.lastShown.size() || state.lastShown[i] != shown[i]) state.Damage(shown[i]->Rect());
  }
  state.lastShown = shown;
  if (state.damage.empty()) return false;
  std::vector<RECT> rects = TakeDamage(state);
  if (rects.empty()) return false;
  for (const RECT& r : rects) Recompose(state.screen, shown, r);
  *dirty = std::move(rects);
  return true;
}

}  // namespace win16
