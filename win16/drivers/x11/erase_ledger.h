// What a desktop window holds besides one uniform background, so that clearing it
// again costs the server only what was drawn since. The saver clears its whole window
// every frame and draws a few lines on it: sending those lines again in the background
// colour leaves the same pixels as filling the window, at a fraction of the cost.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "win16/rect.h"
#include "win16/types.h"

namespace win16::x11 {

// One request as the window sent it, in window pixels, with the clip the GC had (or
// none). Erasing sends it again in the background colour, lines solid. A box stands
// for whatever was drawn inside it (a fill, a glyph, a dotted frame, an image), so
// erasing may paint more than was drawn, never less.
struct SentRequest {
  enum class Kind : uint8_t { Lines, Points, Boxes };
  Kind kind = Kind::Lines;
  bool clipped = false;
  RECT clip{0, 0, 0, 0};
  uint32_t first = 0;  // into the ledger's segments, points or boxes of the kind
  uint32_t count = 0;
};

class EraseLedger {
 public:
  // Past this many shapes (segments, points, boxes) one fill is cheaper than sending
  // them again.
  static constexpr size_t kMaxShapes = 16384;

  // Before filling area with pixel: true when the window shows exactly pixel over area
  // but for the requests noted since, which may then be sent again in pixel instead of
  // the fill (and Restart called). False: send the fill.
  bool ErasesFill(const RECT& area, uint32_t pixel) const {
    return known_ && !overflowed_ && pixel == pixel_ && area == area_;
  }
  // The requests were sent again in the background colour: the same background, clear.
  void Restart();
  // After a fill was sent: a fill that covers the known background (or when none is
  // known) becomes the background; a smaller one is a box over it.
  void NoteFill(const RECT& area, uint32_t pixel);
  // clip: the GC's when the request was sent, null for none. One request continues
  // the last when it has the same kind and clip.
  void NoteLines(const XSegment* segments, size_t count, const RECT* clip);
  void NotePoints(const XPoint* points, size_t count, const RECT* clip);
  void NoteBox(const RECT& box);
  // The window's pixels are no longer known (exposed, resized, drawn by someone else).
  void Forget();

  bool Known() const { return known_; }
  size_t ShapeCount() const { return segments_.size() + points_.size() + boxes_.size(); }
  const std::vector<SentRequest>& Requests() const { return requests_; }
  // Non-const, as Xlib takes them.
  XSegment* Segments() { return segments_.data(); }
  XPoint* Points() { return points_.data(); }
  XRectangle* Boxes() { return boxes_.data(); }

 private:
  // The request that count more shapes of kind go to, false once there are too many.
  bool Extend(SentRequest::Kind kind, size_t first, size_t count, const RECT* clip);

  bool known_ = false;
  bool overflowed_ = false;
  RECT area_{0, 0, 0, 0};
  uint32_t pixel_ = 0;
  std::vector<SentRequest> requests_;
  std::vector<XSegment> segments_;
  std::vector<XPoint> points_;
  std::vector<XRectangle> boxes_;
};

}  // namespace win16::x11
