/*
 * Works out which steps of a line fall inside a clip by solving for them, without walking the
 * hidden ones. Each axis gives a range of steps; the ranges are intersected, and the position and
 * error term at the first visible step are computed directly. A caller can then go on from there
 * with the usual additions and get the same pixels as a walk from the start.
 */
#include "win16/gdi/strokes.h"

namespace win16::gdi {
namespace {

// Division in C++ rounds towards zero, so a negative inexact quotient is lowered by one: -7 / 2
// gives -3, and the floor is -4.
int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }  // b > 0

// Step range [lo, hi] along one axis for which start + sign * step stays in [low, high].
void AxisRange(int start, int sign, int low, int high, int64_t* lo, int64_t* hi) {
  if (sign > 0) {
    *lo = static_cast<int64_t>(low) - start;
    *hi = static_cast<int64_t>(high) - start;
  } else {
    *lo = static_cast<int64_t>(start) - high;
    *hi = static_cast<int64_t>(start) - low;
  }
}

}  // namespace

LineSteps VisibleLineSteps(int x0, int y0, int x1, int y1, const RECT& clip) {
  LineSteps steps;
  // On an exact diagonal x is the major axis.
  steps.steep = std::abs(x1 - x0) < std::abs(y1 - y0);
  const bool steep = steps.steep;
  const int major0 = steep ? y0 : x0;
  const int minor0 = steep ? x0 : y0;
  const int dMajor = steep ? y1 - y0 : x1 - x0;
  const int dMinor = steep ? x1 - x0 : y1 - y0;
  const int64_t n = std::abs(dMajor);
  const int64_t m = std::abs(dMinor);
  // The major extent is the larger one, so 0 means both points coincide; the default range 0..-1
  // is empty.
  if (n == 0) return steps;
  steps.majorSign = dMajor > 0 ? 1 : -1;
  steps.minorSign = dMinor >= 0 ? 1 : -1;

  int64_t lo = 0;
  // Step n would be the end point, which is not drawn.
  int64_t hi = n - 1;
  int64_t axisLo;
  int64_t axisHi;
  AxisRange(major0, steps.majorSign, steep ? clip.top : clip.left,
            (steep ? clip.bottom : clip.right) - 1, &axisLo, &axisHi);
  lo = std::max(lo, axisLo);
  hi = std::min(hi, axisHi);
  AxisRange(minor0, steps.minorSign, steep ? clip.left : clip.top,
            (steep ? clip.right : clip.bottom) - 1, &axisLo, &axisHi);
  if (m == 0) {
    // The minor coordinate never moves, so offset 0 is either inside the clip for the whole line
    // or outside it. This also avoids dividing by 2 * m = 0 below.
    if (axisLo > 0 || axisHi < 0) return steps;
  } else {
    // First step whose minor offset reaches axisLo, last one not beyond axisHi.
    lo = std::max(lo, CeilDiv(2 * n * axisLo - n + 1, 2 * m));
    // From (0, 0) to (10, 4), n is 10 and m is 4. With axisLo and axisHi both 1, lo is ceil(11 /
    // 8) = 2 and hi is floor(30 / 8) = 3: just the steps whose minor offset is 1.
    hi = std::min(hi, FloorDiv(2 * n * (axisHi + 1) - n, 2 * m));
  }
  if (lo > hi) return steps;

  steps.first = lo;
  steps.last = hi;
  steps.twoN = 2 * n;
  steps.twoM = 2 * m;
  // In the same example lo = 2 gives 16 + 9 = 25, so the minor offset is 1 and the error 5.
  const int64_t numerator = 2 * lo * m + n - 1;
  const int minor = minor0 + steps.minorSign * static_cast<int>(numerator / steps.twoN);
  const int major = major0 + steps.majorSign * static_cast<int>(lo);
  steps.error = numerator % steps.twoN;
  steps.x = steep ? minor : major;
  steps.y = steep ? major : minor;
  // The visible run is monotonic: its end pixels bound it.
  const int64_t lastNumerator = 2 * hi * m + n - 1;
  const int endMinor = minor0 + steps.minorSign * static_cast<int>(lastNumerator / steps.twoN);
  const int endMajor = major0 + steps.majorSign * static_cast<int>(hi);
  steps.endX = steep ? endMinor : endMajor;
  steps.endY = steep ? endMajor : endMinor;
  return steps;
}

}  // namespace win16::gdi
