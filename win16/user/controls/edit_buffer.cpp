/*
 * Edits a string of code page 932 bytes by byte offset, with a caret and an anchor that mark the
 * selection between them. The boundaries are not stored: a walk from the start of the text finds
 * them afresh for each lookup, so a caret move costs a scan of the whole text. Deleting without a
 * selection first stretches the anchor over one neighbouring character and then erases that span
 * like a selection.
 */
#include "win16/user/controls/edit_buffer.h"

#include <algorithm>
#include <vector>

#include "win16/winnls/cp932.h"

namespace win16::user {

std::vector<size_t> EditBuffer::Boundaries() const {
  std::vector<size_t> boundaries{0};
  for (size_t i = 0; i < text_.size();) {
    // A trail byte can look like a plain character or a lead byte, so the walk has to start at 0.
    // A lead byte with nothing after it counts as one character: 41 82 A0 42 gives 0, 1, 3, 4.
    bool pair = cp932::IsLeadByte(static_cast<unsigned char>(text_[i])) && i + 1 < text_.size();
    i += pair ? 2 : 1;
    boundaries.push_back(i);
  }
  return boundaries;
}

size_t EditBuffer::Snap(size_t position) const {
  size_t snapped = 0;
  for (size_t boundary : Boundaries()) {
    if (boundary > position) break;
    snapped = boundary;
  }
  return snapped;
}

size_t EditBuffer::Previous(size_t position) const {
  size_t previous = 0;
  for (size_t boundary : Boundaries()) {
    if (boundary >= position) break;
    previous = boundary;
  }
  return previous;
}

size_t EditBuffer::Next(size_t position) const {
  for (size_t boundary : Boundaries()) {
    if (boundary > position) return boundary;
  }
  return text_.size();
}

void EditBuffer::SetText(std::string_view text) {
  text_.assign(text);
  caret_ = anchor_ = 0;
}

// A lower limit does not cut text that is already longer; only Insert checks it.
void EditBuffer::SetLimit(size_t limit) { limit_ = limit == 0 ? kLargestLimit : std::min(limit, kLargestLimit); }

void EditBuffer::Select(size_t start, size_t end) {
  anchor_ = Snap(std::min(start, text_.size()));
  caret_ = Snap(std::min(end, text_.size()));
}

void EditBuffer::EraseSelection() {
  size_t start = SelectionStart();
  text_.erase(start, SelectionEnd() - start);
  caret_ = anchor_ = start;
}

bool EditBuffer::Insert(std::string_view chars, const FitTest& fits) {
  size_t start = SelectionStart();
  // The edit is made on a copy, so that both refusals below leave text, caret and anchor
  // untouched.
  std::string candidate = text_;
  candidate.replace(start, SelectionEnd() - start, chars);
  if (candidate.size() > limit_) return false;
  if (fits && !fits(candidate)) return false;
  text_ = std::move(candidate);
  caret_ = anchor_ = start + chars.size();
  return true;
}

bool EditBuffer::Backspace() {
  if (!HasSelection()) {
    if (caret_ == 0) return false;
    // With 41 82 A0 and the caret at 3, the anchor becomes 1 and both bytes of the last character
    // go.
    anchor_ = Previous(caret_);
  }
  EraseSelection();
  return true;
}

bool EditBuffer::Delete() {
  if (!HasSelection()) {
    if (caret_ == text_.size()) return false;
    anchor_ = Next(caret_);
  }
  EraseSelection();
  return true;
}

void EditBuffer::PlaceCaret(size_t position, bool extend) {
  caret_ = Snap(std::min(position, text_.size()));
  if (!extend) anchor_ = caret_;
}

// Without extend, an arrow first collapses a selection to its side.
void EditBuffer::MoveLeft(bool extend) {
  if (!extend && HasSelection()) {
    PlaceCaret(SelectionStart(), false);
    return;
  }
  PlaceCaret(Previous(caret_), extend);
}

void EditBuffer::MoveRight(bool extend) {
  if (!extend && HasSelection()) {
    PlaceCaret(SelectionEnd(), false);
    return;
  }
  PlaceCaret(Next(caret_), extend);
}

void EditBuffer::Home(bool extend) { PlaceCaret(0, extend); }
void EditBuffer::End(bool extend) { PlaceCaret(text_.size(), extend); }

}  // namespace win16::user
