// GetSystemMetrics: the screen size from the display, fixed values for the rest.
#include "win16/user/core.h"

namespace {

struct FixedMetric {
  short index;
  short value;
};

constexpr FixedMetric kFixedMetrics[] = {
    {SM_CYCAPTION, win16::user::kCaptionHeight + win16::user::kBorderWidth},
    {SM_CXBORDER, win16::user::kBorderWidth},
    {SM_CYBORDER, win16::user::kBorderWidth},
    {SM_CXDLGFRAME, win16::user::kDialogFrameWidth},
    {SM_CYDLGFRAME, win16::user::kDialogFrameWidth},
    {SM_CXDOUBLECLK, 4},
    {SM_CYDOUBLECLK, 4},
    {SM_PENWINDOWS, 0},  // no pen system here
};

}  // namespace

short GetSystemMetrics(short index) {
  if (index == SM_CXSCREEN) return win16::CurrentDisplay().ScreenWidth();
  if (index == SM_CYSCREEN) return win16::CurrentDisplay().ScreenHeight();
  for (const FixedMetric& metric : kFixedMetrics) {
    if (metric.index == index) return metric.value;
  }
  return 0;
}
