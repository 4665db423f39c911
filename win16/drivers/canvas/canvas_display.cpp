/*
 * Shows a program's screen on a web page's canvas and feeds the page's keys, mouse and resizes
 * back as events. CanvasDisplay runs live: WaitEvent drains the page's input into a queue, hands
 * out one event per call, and yields to the browser when the queue is empty and the deadline is
 * still ahead. Its Present passes pixels on unconverted, since PixelOrder has them composed in
 * canvas order. CanvasMirror instead wraps another display and sends each presented screen through
 * PutOnCanvas, which converts the changed rectangles into a picture kept between calls. Both paths
 * end in PutRectangles.
 */
#include "win16/drivers/canvas/canvas_display.h"

#include <algorithm>
#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

#include "win16/drivers/canvas/canvas_page.h"
#include "win16/winnls/cp932_convert.h"

namespace win16 {
namespace {

// What the page reports, as canvas_page.js numbers it.
enum PageInput { kKeyDown, kKeyUp, kUnused, kMove, kButtonDown, kButtonUp, kResized };
constexpr int kShift = 1, kCtrl = 2, kAlt = 4;
// The page's mouse buttons (0 left, 1 middle, 2 right).
constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Middle, MouseButton::Right};
// Room for one key's UTF-8 text, the closing NUL included.
constexpr int kTextSize = 32;
constexpr uint32_t kOpaque = 0xFF000000u;

// 0x00RRGGBB to the 32-bit word whose bytes in memory are R, G, B, 255.
constexpr uint32_t CanvasOrder(uint32_t v) {
  // Green stays in place while red and blue trade ends; the alpha byte is set because the source's
  // top byte is 0, which a canvas would show as transparent.
  return kOpaque | (v & 0xFF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
}
static_assert(CanvasOrder(0x00123456u) == 0xFF563412u);

void ToCanvasOrder(const uint32_t* from, uint32_t* to, int count) {
  int i = 0;
#ifdef __wasm_simd128__
  // Four pixels at a time: bytes B, G, R, 0 to R, G, B, 255.
  const v128_t opaque = wasm_i32x4_splat(static_cast<int32_t>(kOpaque));
  // With count 10 this loop converts pixels 0 to 7 and the scalar loop below does 8 and 9; neither
  // reads past count.
  for (; i + 4 <= count; i += 4) {
    const v128_t v = wasm_v128_load(from + i);
    const v128_t swapped = wasm_i8x16_shuffle(v, v, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    wasm_v128_store(to + i, wasm_v128_or(swapped, opaque));
  }
#endif
  for (; i < count; ++i) to[i] = CanvasOrder(from[i]);
}

// R, G, B, A back to 0x00RRGGBB.
void FromCanvasOrder(const uint32_t* from, uint32_t* to, int count) {
  for (int i = 0; i < count; ++i) {
    const uint32_t v = from[i];
    to[i] = (v & 0xFF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
  }
}

// The live page composes straight in the canvas's order: no pass converts the screen.
constexpr ScreenPixelOrder kCanvasPixels{ToCanvasOrder, FromCanvasOrder};

// Puts the rectangles of a screen in the canvas's order, where it lies in module memory.
void PutRectangles(const Surface& canvasOrder, const std::vector<RECT>& dirty) {
  // Rectangles may reach outside the screen, so each is clipped first; one that ends up empty is
  // skipped.
  for (const RECT& r : dirty) {
    const int left = std::max<int>(r.left, 0), top = std::max<int>(r.top, 0);
    const int right = std::min<int>(r.right, canvasOrder.width);
    const int bottom = std::min<int>(r.bottom, canvasOrder.height);
    if (right <= left || bottom <= top) continue;
    nightfog_canvas_put(canvasOrder.pixels.data(), canvasOrder.width, canvasOrder.height, left,
                        top, right - left, bottom - top);
  }
  nightfog_canvas_presented();
}

// The page fills these seven numbers through a pointer to kind, so their order and 32-bit width
// must match what nightfog_page_next_input writes.
struct Fields {
  int32_t kind, code, x, y, modifiers, width, height;
};

void (*pageWaitObserver)() = nullptr;

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

// Undoes the packing of nightfog_canvas_open: 0x028001E0 gives 640 by 480.
void SizeFrom(uint32_t packed, int16_t* width, int16_t* height) {
  *width = static_cast<int16_t>(packed >> 16);
  *height = static_cast<int16_t>(packed & 0xFFFF);
}

class CanvasMirror final : public ServicesOf<ScreenDisplay> {
 public:
  // The base is initialised before inner_, so inner.get() is read while inner still holds the
  // display; the move then takes ownership of the same object.
  explicit CanvasMirror(std::unique_ptr<ScreenDisplay> inner)
      : ServicesOf(inner.get()), inner_(std::move(inner)) {
    nightfog_canvas_open(inner_->ScreenWidth(), inner_->ScreenHeight());
  }
  void Present(const Surface& screen, const std::vector<RECT>& dirty) override {
    inner_->Present(screen, dirty);
    PutOnCanvas(screen, dirty);
  }
  void FirstWindowShown(const RECT& rect, LPCSTR caption) override {
    inner_->FirstWindowShown(rect, caption);
  }

 private:
  std::unique_ptr<ScreenDisplay> inner_;
};

}  // namespace

CanvasDisplay::CanvasDisplay(std::optional<std::pair<int16_t, int16_t>> fixedSize) {
  const uint32_t size = fixedSize ? nightfog_canvas_open(fixedSize->first, fixedSize->second)
                                  : nightfog_canvas_open(0, 0);
  SizeFrom(size, &width_, &height_);
}

uint32_t CanvasDisplay::NowMs() { return nightfog_page_now(); }

// Empties the page's queue into pending_, keeping the order of arrival. One key press can add
// several events.
void CanvasDisplay::TakePageInput() {
  Fields f{};
  char text[kTextSize];
  while (nightfog_page_next_input(&f.kind, text, kTextSize)) {
    InputEvent e{InputKind::KeyDown};
    e.shift = (f.modifiers & kShift) != 0;
    e.ctrl = (f.modifiers & kCtrl) != 0;
    e.alt = (f.modifiers & kAlt) != 0;
    e.x = Clamp16(f.x);
    e.y = Clamp16(f.y);
    switch (f.kind) {
      case kKeyDown:
      case kKeyUp: {
        e.kind = f.kind == kKeyDown ? InputKind::KeyDown : InputKind::KeyUp;
        e.vk = static_cast<uint16_t>(f.code);
        // Releases, and presses while text input is off, carry no text and so produce no Char
        // events.
        const std::string typed = textInput_ && f.kind == kKeyDown ? winnls::Utf8ToCp932(text) : "";
        e.textFollows = !typed.empty();
        pending_.push_back(e);
        // One Char per code page 932 byte: a double-byte character such as 0x82 0xA0 arrives as
        // two events, lead byte first, right behind its KeyDown.
        for (char byte : typed) {
          InputEvent c{InputKind::Char};
          c.ch = static_cast<uint8_t>(byte);
          c.shift = e.shift, c.ctrl = e.ctrl, c.alt = e.alt;
          pending_.push_back(c);
        }
        break;
      }
      case kMove:
      case kButtonDown:
      case kButtonUp:
        e.kind = f.kind == kMove ? InputKind::MouseMove
                 : f.kind == kButtonDown ? InputKind::ButtonDown : InputKind::ButtonUp;
        // A code outside 0 to 2 would index past kButtons, so the event then keeps its default
        // button.
        if (f.code >= 0 && f.code < 3) e.button = kButtons[f.code];
        pending_.push_back(e);
        break;
      case kResized:
        SizeFrom(nightfog_canvas_open(0, 0), &width_, &height_);
        e.kind = InputKind::ScreenResized;
        e.width = width_;
        e.height = height_;
        pending_.push_back(e);
        break;
      default:
        break;
    }
  }
}

// Queued events win over the deadline, so input is delivered even when the time has already
// passed. The page's wait can end for input or for time, hence the loop checks both again.
WaitResult CanvasDisplay::WaitEvent(InputEvent* event, std::optional<uint32_t> deadlineMs) {
  for (;;) {
    TakePageInput();
    if (!pending_.empty()) {
      *event = pending_.front();
      pending_.pop_front();
      // The pointer is where the event being delivered says, not where the page's
      // latest input has it: a program compares the two.
      if (event->kind == InputKind::MouseMove || event->kind == InputKind::ButtonDown ||
          event->kind == InputKind::ButtonUp) {
        cursor_ = POINT{event->x, event->y};
      }
      return WaitResult::Event;
    }
    const uint32_t now = NowMs();
    if (deadlineMs && now >= *deadlineMs) return WaitResult::Timeout;
    if (pageWaitObserver) pageWaitObserver();
    // The check above guarantees that the deadline is later than now, so the unsigned subtraction
    // cannot wrap: deadline 1000 at 990 waits 10 ms.
    nightfog_page_wait(deadlineMs ? static_cast<int>(*deadlineMs - now) : -1);
  }
}

void CanvasDisplay::Present(const Surface& screen, const std::vector<RECT>& dirty) {
  PutRectangles(screen, dirty);
}

const ScreenPixelOrder* CanvasDisplay::PixelOrder() const { return &kCanvasPixels; }

void SetPageWaitObserver(void (*observer)()) { pageWaitObserver = observer; }

void CanvasDisplay::SetCursorVisible(bool visible) { nightfog_canvas_cursor(visible ? 1 : 0); }

void PutOnCanvas(const Surface& screen, const std::vector<RECT>& dirty) {
  // The canvas takes bytes R, G, B, A: the changed rectangles are copied into a picture
  // of the screen in that order.
  static Surface canvasOrder;
  // A new size discards the old picture and starts from opaque black; areas outside dirty stay
  // black until a later call lists them.
  if (canvasOrder.width != screen.width || canvasOrder.height != screen.height) {
    canvasOrder.width = screen.width;
    canvasOrder.height = screen.height;
    canvasOrder.pixels.assign(screen.pixels.size(), kOpaque);
  }
  for (const RECT& r : dirty) {
    const int left = std::max<int>(r.left, 0), top = std::max<int>(r.top, 0);
    const int right = std::min<int>(r.right, screen.width), bottom = std::min<int>(r.bottom, screen.height);
    // The left < right test keeps a rectangle clipped to nothing from passing a negative count.
    for (int y = top; y < bottom && left < right; ++y) {
      const size_t row = static_cast<size_t>(y) * static_cast<size_t>(screen.width);
      ToCanvasOrder(screen.pixels.data() + row + left, canvasOrder.pixels.data() + row + left,
                    right - left);
    }
  }
  PutRectangles(canvasOrder, dirty);
}

std::unique_ptr<ScreenDisplay> ShownOnCanvas(std::unique_ptr<ScreenDisplay> headless) {
  return std::make_unique<CanvasMirror>(std::move(headless));
}

}  // namespace win16
