/*
 * Records what is drawn over a known background as ranges into three flat arrays, one per kind of
 * shape. The Note functions pass an array's current size to Extend, which books the range, and
 * append the shapes only when it agrees.
 */
#include "win16/drivers/x11/erase_ledger.h"

#include "win16/rect.h"

namespace win16::x11 {

void EraseLedger::Restart() {
  requests_.clear();
  segments_.clear();
  points_.clear();
  boxes_.clear();
}

void EraseLedger::NoteFill(const RECT& area, uint32_t pixel) {
  if (!known_ || Contains(area, area_)) {
    known_ = true;
    overflowed_ = false;
    area_ = area;
    pixel_ = pixel;
    Restart();
    return;
  }
  NoteBox(area);
}

bool EraseLedger::Extend(SentRequest::Kind kind, size_t first, size_t count, const RECT* clip) {
  if (!known_ || overflowed_) return false;
  // With 16380 shapes held, 4 more fit and 5 overflow. Restart leaves overflowed_ set, so nothing
  // more is noted until Forget or a fill covering area_ clears it.
  if (ShapeCount() + count > kMaxShapes) {
    overflowed_ = true;
    Restart();
    return false;
  }
  if (!requests_.empty()) {
    SentRequest& last = requests_.back();
    bool sameClip = clip ? last.clipped && last.clip == *clip : !last.clipped;
    // A range with first 10 and count 5 grows only by shapes starting at 15. Looking at the last
    // request alone keeps the order of sending.
    if (last.kind == kind && sameClip && last.first + last.count == first) {
      last.count += static_cast<uint32_t>(count);
      return true;
    }
  }
  requests_.push_back(SentRequest{kind, clip != nullptr, clip ? *clip : RECT{0, 0, 0, 0},
                                  static_cast<uint32_t>(first), static_cast<uint32_t>(count)});
  return true;
}

void EraseLedger::NoteLines(const XSegment* segments, size_t count, const RECT* clip) {
  // Extend must run before the insert, as the old size is where the new range starts.
  if (count == 0 || !Extend(SentRequest::Kind::Lines, segments_.size(), count, clip)) return;
  segments_.insert(segments_.end(), segments, segments + count);
}

void EraseLedger::NotePoints(const XPoint* points, size_t count, const RECT* clip) {
  if (count == 0 || !Extend(SentRequest::Kind::Points, points_.size(), count, clip)) return;
  points_.insert(points_.end(), points, points + count);
}

void EraseLedger::NoteBox(const RECT& box) {
  if (IsEmpty(box) || !Extend(SentRequest::Kind::Boxes, boxes_.size(), 1, nullptr)) return;
  boxes_.push_back(XRectangle{box.left, box.top, static_cast<unsigned short>(box.right - box.left),
                              static_cast<unsigned short>(box.bottom - box.top)});
}

void EraseLedger::Forget() {
  known_ = false;
  overflowed_ = false;
  Restart();
}

}  // namespace win16::x11
