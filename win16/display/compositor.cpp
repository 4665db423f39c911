#include "win16/display/compositor.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "win16/gdi/memory_device.h"
#include "win16/gdi/row_damage.h"

namespace win16 {
namespace {

constexpr uint32_t kDesktopColour = 0xC0C0C0;
// What a window shows before it first paints, and where it grows.
constexpr uint32_t kNewWindowColour = 0xFFFFFF;
// The rectangles presented are the changed stretches of bands of this many rows: few
// enough for a display to handle, and close to what changed.
constexpr int kBandRows = 16;

int16_t Width(const RECT& r) { return static_cast<int16_t>(r.right - r.left); }
int16_t Height(const RECT& r) { return static_cast<int16_t>(r.bottom - r.top); }
RECT Union(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}
}  // namespace

class ComposedWindow;

class Compositor::State {
 public:
  explicit State(const ScreenPixelOrder* screenOrder) : order(screenOrder) {
    if (order != nullptr) order->fromWindow(&kDesktopColour, &desktop, 1);
  }
  void Damage(const RECT& screenRect) { damage.Mark(screenRect); }

  const ScreenPixelOrder* order;  // null: the windows' own
  uint32_t desktop = kDesktopColour;  // in the screen's order
  Surface screen;
  Surface inWindowOrder;  // what ScreenInWindowOrder last converted
  gdi::RowDamage damage;  // of the screen
  std::vector<const ComposedWindow*> lastShown;  // bottom to top, as last composed
  std::vector<const ComposedWindow*> shown;      // kept, so that composing allocates nothing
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
    rows_.Resize(surface_.width, surface_.height);
    memory_.Attach(&surface_);
    memory_.ReportRowsTo(&rows_);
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
  gdi::RowDamage& Rows() { return rows_; }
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
      rows_.Resize(surface_.width, surface_.height);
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
  // Whole, so that a polyline costs one call through the table, not one a segment.
  void Polyline(const POINT* points, int count, int dx, int dy, const gdi::PenInfo& pen,
                const RECT& clip) override {
    memory_.Polyline(points, count, dx, dy, pen, clip);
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
  gdi::RowDamage rows_;  // what changed on the surface since the last composition
  gdi::MemoryDevice memory_;
  bool shown_ = false;
};

namespace {

// Row y from left to right, as the windows of shown (bottom to top) and the desktop
// show it.
void RecomposeRow(Surface& screen, const std::vector<const ComposedWindow*>& shown,
                  const ScreenPixelOrder* order, uint32_t desktop, int y, int left, int right) {
  // Start at the highest window that covers the whole stretch: nothing below it shows.
  size_t first = 0;
  bool covered = false;
  for (size_t i = shown.size(); i-- > 0;) {
    const RECT& place = shown[i]->Rect();
    if (place.top <= y && y < place.bottom && place.left <= left && right <= place.right &&
        shown[i]->Pixels().width == Width(place) && shown[i]->Pixels().height == Height(place)) {
      first = i;
      covered = true;
      break;
    }
  }
  uint32_t* row = &screen.At(0, y);
  if (!covered) std::fill(row + left, row + right, desktop);
  for (size_t i = first; i < shown.size(); ++i) {
    const RECT& place = shown[i]->Rect();
    const Surface& source = shown[i]->Pixels();
    if (y < place.top || y >= place.bottom || y - place.top >= source.height) continue;
    int from = std::max<int>(left, place.left);
    int to = std::min<int>({right, place.right, place.left + source.width});
    if (from >= to) continue;
    const uint32_t* pixels = source.pixels.data() +
                             static_cast<size_t>(y - place.top) * source.width + (from - place.left);
    if (order != nullptr) {
      order->fromWindow(pixels, row + from, to - from);
    } else {
      std::memcpy(row + from, pixels, static_cast<size_t>(to - from) * sizeof(uint32_t));
    }
  }
}

// Collects the changed rows into one rectangle per band of kBandRows rows.
class Bands {
 public:
  explicit Bands(std::vector<RECT>* rects) : rects_(rects) { rects_->clear(); }
  ~Bands() { Close(); }
  void Add(int y, int left, int right) {
    if (open_ && y / kBandRows != band_) Close();
    if (!open_) {
      open_ = true;
      band_ = y / kBandRows;
      current_ = RECT{static_cast<int16_t>(left), static_cast<int16_t>(y),
                      static_cast<int16_t>(right), static_cast<int16_t>(y + 1)};
      return;
    }
    current_ = Union(current_, RECT{static_cast<int16_t>(left), static_cast<int16_t>(y),
                                    static_cast<int16_t>(right), static_cast<int16_t>(y + 1)});
  }

 private:
  void Close() {
    if (open_) rects_->push_back(current_);
    open_ = false;
  }

  std::vector<RECT>* rects_;
  bool open_ = false;
  int band_ = 0;
  RECT current_{};
};

}  // namespace

Compositor::Compositor(const ScreenPixelOrder* order) : state_(std::make_shared<State>(order)) {}

Compositor::~Compositor() { state_->firstShown = nullptr; }

std::unique_ptr<DisplayWindow> Compositor::OpenWindow(const RECT& rect, LPCSTR caption) {
  return std::make_unique<ComposedWindow>(state_, rect, caption);
}

void Compositor::OnFirstShown(FirstShown callback) { state_->firstShown = std::move(callback); }

const Surface& Compositor::Screen() const { return state_->screen; }

const Surface& Compositor::ScreenInWindowOrder() const {
  const State& state = *state_;
  if (state.order == nullptr) return state.screen;
  Surface& copy = state_->inWindowOrder;
  copy.width = state.screen.width;
  copy.height = state.screen.height;
  copy.pixels.resize(state.screen.pixels.size());
  state.order->toWindow(state.screen.pixels.data(), copy.pixels.data(),
                        static_cast<int>(copy.pixels.size()));
  return copy;
}

bool Compositor::Compose(const std::vector<DisplayWindow*>& zOrder, int16_t width,
                         int16_t height, std::vector<RECT>* dirty) {
  State& state = *state_;
  if (state.screen.width != width || state.screen.height != height) {
    state.screen.Resize(width, height, state.desktop);
    state.screen.TakeDirty();
    state.damage.Resize(width, height);
    state.Damage(RECT{0, 0, width, height});
  }
  std::vector<const ComposedWindow*>& shown = state.shown;
  shown.clear();
  for (DisplayWindow* device : zOrder) {
    auto* window = dynamic_cast<ComposedWindow*>(device);
    if (window == nullptr || !window->Of(&state)) continue;
    if (!window->Shown()) {
      window->Rows().Take([](int, int, int) {});
      continue;
    }
    shown.push_back(window);
    const int dx = window->Rect().left;
    const int dy = window->Rect().top;
    window->Rows().Take([&](int y, int left, int right) {
      state.damage.Mark(left + dx, y + dy, right + dx, y + dy + 1);
    });
  }
  // A window that changed its place in the order shows differently where it lies.
  for (size_t i = 0; i < shown.size(); ++i) {
    if (i >= state.lastShown.size() || state.lastShown[i] != shown[i]) state.Damage(shown[i]->Rect());
  }
  state.lastShown = shown;
  if (state.damage.Empty()) return false;
  // One rectangle a band at most: room for them all, so that composing allocates nothing.
  dirty->reserve(static_cast<size_t>(height / kBandRows + 1));
  Bands bands(dirty);
  state.damage.Take([&](int y, int left, int right) {
    RecomposeRow(state.screen, shown, state.order, state.desktop, y, left, right);
    bands.Add(y, left, right);
  });
  return true;
}

}  // namespace win16
