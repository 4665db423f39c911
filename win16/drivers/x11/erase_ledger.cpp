#include "win16/drivers/x11/erase_ledger.h"

#include "win16/rect.h"

namespace win16::x11 {

bool EraseLedger::EraseInsteadOfFill(const RECT& area, uint32_t pixel,
                                     std::vector<Stroke>* strokes) {
  if (!known_ || overflowed_ || pixel != pixel_ || area != area_) return false;
  strokes->swap(strokes_);
  strokes_.clear();
  return true;
}

void EraseLedger::NoteFill(const RECT& area, uint32_t pixel) {
  if (!known_ || Contains(area, area_)) {
    known_ = true;
    overflowed_ = false;
    area_ = area;
    pixel_ = pixel;
    strokes_.clear();
    return;
  }
  Note(Stroke{Stroke::Kind::Box, area.left, area.top, area.right, area.bottom, area});
}

void EraseLedger::Note(const Stroke& stroke) {
  if (!known_ || overflowed_) return;
  if (strokes_.size() >= kMaxStrokes) {
    overflowed_ = true;
    strokes_.clear();
    return;
  }
  strokes_.push_back(stroke);
}

void EraseLedger::Forget() {
  known_ = false;
  overflowed_ = false;
  strokes_.clear();
}

}  // namespace win16::x11
