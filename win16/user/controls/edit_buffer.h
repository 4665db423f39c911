// The text of a single-line edit control: code page 932 bytes, a caret and a
// selection that always sit on character boundaries (a double-byte character is one
// character), and a limit in bytes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace win16::user {

class EditBuffer {
 public:
  static constexpr size_t kDefaultLimit = 30000;
  static constexpr size_t kLargestLimit = 65535;

  // Whether a candidate text still fits where it is shown.
  using FitTest = std::function<bool(const std::string&)>;

  const std::string& Text() const { return text_; }
  // Replaces the text (no limit applies, as for WM_SETTEXT); the caret goes to the start.
  void SetText(std::string_view text);
  size_t Limit() const { return limit_; }
  // 0 asks for the largest limit.
  void SetLimit(size_t limit);

  size_t Caret() const { return caret_; }
  size_t SelectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  size_t SelectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
  bool HasSelection() const { return caret_ != anchor_; }
  // Positions past the end mean the end; the caret ends at `end`.
  void Select(size_t start, size_t end);

  // Typing: replaces the selection with chars. Refused, leaving everything as it was,
  // when the text would grow past the limit or would no longer fit.
  bool Insert(std::string_view chars, const FitTest& fits);
  // BACK and DELETE: the selection, else the character before or after the caret.
  bool Backspace();
  bool Delete();

  // Caret movement; with extend the selection's anchor stays where it is.
  void MoveLeft(bool extend);
  void MoveRight(bool extend);
  void Home(bool extend);
  void End(bool extend);
  void PlaceCaret(size_t position, bool extend);

  // Offsets of the character boundaries, 0 and the end included.
  std::vector<size_t> Boundaries() const;

 private:
  size_t Snap(size_t position) const;  // the boundary at or before position
  size_t Previous(size_t position) const;
  size_t Next(size_t position) const;
  void EraseSelection();

  std::string text_;
  size_t caret_ = 0;
  size_t anchor_ = 0;
  size_t limit_ = kDefaultLimit;
};

}  // namespace win16::user
