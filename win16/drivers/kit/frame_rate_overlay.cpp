/*
 * Measures frame rate and load over periods of at least a second and draws the result as text into
 * a small surface. The meter and the overlay share only that text, which Update rewrites when a
 * period closes and Render redraws only when it has changed.
 */
#include "win16/drivers/kit/frame_rate_overlay.h"

#include <cstdio>

#include "win16/gdi/gdi.h"
#include "win16/gdi/trace.h"

namespace win16 {
namespace {

constexpr uint64_t kPeriodUs = 1000000;
constexpr short kTextLeft = 4;
constexpr short kTextTop = 2;

}  // namespace

bool FrameRateMeter::Update(uint64_t nowUs) {
  if (!started_) {
    started_ = true;
    periodStartUs_ = nowUs;
    frames_ = 0;
    idleUs_ = 0;
    return false;
  }
  uint64_t elapsed = nowUs - periodStartUs_;
  if (elapsed < kPeriodUs) return false;
  double fps = static_cast<double>(frames_) * 1e6 / static_cast<double>(elapsed);
  // Idle time above the elapsed time counts as no load, since the unsigned subtraction would wrap.
  // 30 frames in 1000000 us with 750000 idle give 30.0 fps and load 25%.
  uint64_t busy = elapsed > idleUs_ ? elapsed - idleUs_ : 0;
  int load = static_cast<int>(busy * 100 / elapsed);
  char text[48];
  std::snprintf(text, sizeof text, "%.1f fps  load %d%%", fps, load);
  text_ = text;
  periodStartUs_ = nowUs;
  frames_ = 0;
  idleUs_ = 0;
  return true;
}

FrameRateOverlay::FrameRateOverlay() { pixels_.Resize(kWidth, kHeight, 0); }

const Surface& FrameRateOverlay::Render(const std::string& text) {
  if (text == shown_) return pixels_;
  shown_ = text;
  pixels_.Resize(kWidth, kHeight, 0);
  HDC dc = CreateSurfaceDC(&pixels_, POINT{0, 0}, RECT{0, 0, kWidth, kHeight}, nullptr);
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, OPAQUE);
  TextOut(dc, kTextLeft, kTextTop, text.c_str(), static_cast<short>(text.size()));
  DeleteDC(dc);
  pixels_.TakeDirty();
  return pixels_;
}

}  // namespace win16
