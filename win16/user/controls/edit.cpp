// The "EDIT" class, single-line: typing, BACK, DELETE, HOME, END, LEFT, RIGHT (with
// SHIFT to select), mouse placement and dragging, EM_SETSEL/EM_GETSEL/EM_LIMITTEXT,
// password masking, and without ES_AUTOHSCROLL no typing past the visible width. A
// password edit scrolls whatever its style: its masks show nothing of the text, and a
// password its limit allows must never be cut short by the width of the field.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "win16/gdi/gdi.h"
#include "win16/gdi/text_layout.h"
#include "win16/user/controls/edit_buffer.h"
#include "win16/user/dialog_internal.h"
#include "win16/user/look.h"
#include "win16/user/window_internal.h"
#include "win16/winnls/cp932.h"

namespace win16::user {
namespace {

constexpr short kMargin = 1;  // left of the text, and room for the caret after it
constexpr char kPasswordChar = '*';
constexpr short kTextHeight = gdi::kTextHeight;

// One for each edit window, made in WM_NCCREATE and destroyed in WM_NCDESTROY; the map in Edits()
// owns it.
struct EditState {
  EditBuffer buffer;
  bool focused = false;
  // Set while the left button is held after a press in the edit, which then has the mouse
  // captured.
  bool dragging = false;
  // -1 when no character is half typed.
  int leadByte = -1;    // the first half of a double-byte character being typed
  short scrollX = 0;    // pixels scrolled off at the left (ES_AUTOHSCROLL only)
};

std::unordered_map<HWND, std::unique_ptr<EditState>>& Edits() {
  static std::unordered_map<HWND, std::unique_ptr<EditState>> edits;
  return edits;
}

// Null before WM_NCCREATE and after WM_NCDESTROY, so callers must test it, above all after sending
// messages.
EditState* StateOf(HWND edit) {
  auto found = Edits().find(edit);
  return found == Edits().end() ? nullptr : found->second.get();
}

DWORD StyleOf(HWND edit) { return static_cast<DWORD>(GetWindowLong(edit, GWL_STYLE)); }
bool IsPassword(HWND edit) { return (StyleOf(edit) & ES_PASSWORD) != 0; }
bool Scrolls(HWND edit) { return (StyleOf(edit) & (ES_AUTOHSCROLL | ES_PASSWORD)) != 0; }

// Where the text is shown: the text itself or one mask character a character, and for
// every character boundary of the real text its offset in the shown text and its pixel
// column in client coordinates. Made in one pass.
class EditLayout {
 public:
  // The three vectors run in parallel, one entry for each boundary. A password of one single-byte,
  // one double-byte and one single-byte character has boundaries 0, 1, 3, 4 but is shown as three
  // masks, so its shown offsets are 0, 1, 2, 3.
  EditLayout(HWND edit, const EditState& state) {
    const std::string& text = state.buffer.Text();
    boundaries_ = state.buffer.Boundaries();
    bool password = IsPassword(edit);
    // Scrolling moves every column left: with scrollX at 10 the text starts at -9.
    short x = static_cast<short>(kMargin - state.scrollX);
    for (size_t i = 0; i < boundaries_.size(); ++i) {
      offsets_.push_back(shown_.size());
      columns_.push_back(x);
      // The last boundary is the end of the text: it has an offset and a column, but no character
      // follows it.
      if (i + 1 == boundaries_.size()) break;
      size_t length = boundaries_[i + 1] - boundaries_[i];
      if (password) {
        shown_.push_back(kPasswordChar);
        x = static_cast<short>(x + gdi::kHalfWidth);
      } else {
        shown_.append(text, boundaries_[i], length);
        x = static_cast<short>(x + gdi::TextWidth(text.data() + boundaries_[i], static_cast<int>(length)));
      }
    }
  }

  const std::string& Shown() const { return shown_; }
  size_t ShownOffset(size_t position) const { return offsets_[IndexOf(position)]; }
  short Column(size_t position) const { return columns_[IndexOf(position)]; }

  // The boundary nearest to a client column.
  size_t PositionAt(short x) const {
    size_t best = 0;
    for (size_t i = 1; i < columns_.size(); ++i) {
      // On a tie the left boundary wins: between columns 1 and 9, a click at 5 gives the first.
      // Clicks outside the text land on its first or last boundary.
      if (std::abs(columns_[i] - x) < std::abs(columns_[best] - x)) best = i;
    }
    return boundaries_[best];
  }

 private:
  // A position inside a double-byte character goes to the next boundary, and one past the end to
  // the last. With boundaries 0, 1, 3, 4, position 2 gives index 2. Needs the boundaries in
  // ascending order and at least one of them.
  size_t IndexOf(size_t position) const {
    auto found = std::lower_bound(boundaries_.begin(), boundaries_.end(), position);
    return found == boundaries_.end() ? boundaries_.size() - 1 : static_cast<size_t>(found - boundaries_.begin());
  }

  std::vector<size_t> boundaries_;
  std::vector<size_t> offsets_;
  std::vector<short> columns_;
  std::string shown_;
};

short WidthOf(const std::string& text, size_t from, size_t count) {
  return static_cast<short>(gdi::TextWidth(text.data() + from, static_cast<int>(count)));
}

short ClientWidth(HWND edit) {
  RECT client;
  GetClientRect(edit, &client);
  return client.right;
}

void KeepCaretVisible(HWND edit, EditState& state) {
  if (!Scrolls(edit)) {
    state.scrollX = 0;
    return;
  }
  // The column already includes the present scrolling, so the steps below only correct scrollX by
  // what is missing.
  short column = EditLayout(edit, state).Column(state.buffer.Caret());
  short width = ClientWidth(edit);
  if (column < kMargin) state.scrollX = static_cast<short>(state.scrollX - (kMargin - column));
  // In a client area 100 wide, a caret at column 110 adds 110 - 99 + 1 = 12 to scrollX and so
  // moves to column 98, the last one before the right margin.
  if (column >= width - kMargin) state.scrollX = static_cast<short>(state.scrollX + column - (width - kMargin) + 1);
  if (state.scrollX < 0) state.scrollX = 0;
}

void Redraw(HWND edit, EditState& state) {
  KeepCaretVisible(edit, state);
  InvalidateRect(edit, nullptr, FALSE);
}

// Without ES_AUTOHSCROLL the text, and the caret after it, must stay within the width.
EditBuffer::FitTest FitTestFor(HWND edit) {
  // An edit that scrolls gets no test, so width never limits what is typed there.
  if (Scrolls(edit)) return nullptr;
  short room = static_cast<short>(ClientWidth(edit) - 2 * kMargin);
  // The room is captured by value, so the test measures against the width at the time it was made.
  return [room](const std::string& candidate) {
    return gdi::TextWidth(candidate.data(), static_cast<int>(candidate.size())) <= room;
  };
}

void Changed(HWND edit, EditState& state) {
  Redraw(edit, state);
  // The parent is told last, when text and scroll position agree. Its handler may destroy the edit
  // and its state, so callers don't touch the state afterwards.
  NotifyParent(edit, EN_CHANGE);
}

// A refused insertion changes nothing on the screen and sends EN_MAXTEXT in place of EN_CHANGE.
void Type(HWND edit, EditState& state, std::string chars) {
  if (state.buffer.Insert(chars, FitTestFor(edit))) {
    Changed(edit, state);
  } else {
    NotifyParent(edit, EN_MAXTEXT);
  }
}

void OnChar(HWND edit, EditState& state, BYTE c) {
  // Must come before the other tests: a second byte can look like an ordinary character, such as
  // 0x41, which alone would be typed as "A". Both halves go in as one string, so neither is
  // inserted alone.
  if (state.leadByte >= 0) {
    std::string pair{static_cast<char>(state.leadByte), static_cast<char>(c)};
    state.leadByte = -1;
    Type(edit, state, pair);
    return;
  }
  // BACK arrives as character 8 and so has to be handled before the control characters are
  // dropped.
  if (c == VK_BACK) {
    if (state.buffer.Backspace()) Changed(edit, state);
    return;
  }
  if (c < 0x20 || c == 0x7F) return;
  if (cp932::IsLeadByte(c)) {
    state.leadByte = c;
    return;
  }
  Type(edit, state, std::string(1, static_cast<char>(c)));
}

bool OnKeyDown(HWND edit, EditState& state, WPARAM key) {
  // The high bit of the key state means the key is down, which makes the short negative.
  bool extend = GetKeyState(VK_SHIFT) < 0;
  switch (key) {
    case VK_DELETE:
      // Returns without the redraw below, since Changed already does one. When nothing could be
      // deleted there is neither a redraw nor EN_CHANGE.
      if (state.buffer.Delete()) Changed(edit, state);
      return true;
    case VK_LEFT:
      state.buffer.MoveLeft(extend);
      break;
    case VK_RIGHT:
      state.buffer.MoveRight(extend);
      break;
    case VK_HOME:
      state.buffer.Home(extend);
      break;
    case VK_END:
      state.buffer.End(extend);
      break;
    default:
      // Tells EditProc to hand the key to DefWindowProc.
      return false;
  }
  Redraw(edit, state);
  return true;
}

void DrawPiece(HDC dc, const std::string& text, size_t from, size_t to, short x, short y,
               bool selected, COLORREF colour) {
  if (to <= from) return;
  short width = WidthOf(text, from, to - from);
  RECT r{x, y, static_cast<int16_t>(x + width), static_cast<int16_t>(y + kTextHeight)};
  if (selected) look::Fill(dc, r, look::kHighlight);
  // DT_NOPREFIX shows an "&" in the text as it is, which also keeps the drawn width equal to the
  // measured one.
  look::Text(dc, text.data() + from, static_cast<short>(to - from), r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX,
             selected ? look::kHighlightText : colour);
}

// The text in three pieces: before, in and after the selection.
void Paint(HWND edit, EditState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(edit, &paint);
  RECT client;
  GetClientRect(edit, &client);
  look::Fill(dc, client, look::kWindow);
  EditLayout layout(edit, state);
  const std::string& shown = layout.Shown();
  // The selection is hidden while another window has the focus, unless the style asks to keep it.
  bool showSelection = state.buffer.HasSelection() &&
                       (state.focused || (StyleOf(edit) & ES_NOHIDESEL) != 0);
  // With nothing to show as selected, both cuts lie at the end, so the first piece is the whole
  // text and the others are empty. For ten characters with 3 to 6 selected the cuts are 0, 3, 6,
  // 10.
  size_t selectionStart = showSelection ? layout.ShownOffset(state.buffer.SelectionStart()) : shown.size();
  size_t selectionEnd = showSelection ? layout.ShownOffset(state.buffer.SelectionEnd()) : shown.size();
  short y = static_cast<short>((client.bottom - kTextHeight) / 2);
  short x0 = layout.Column(0);
  COLORREF colour = IsWindowEnabled(edit) ? look::kWindowText : look::kGrayText;
  size_t cuts[] = {0, selectionStart, selectionEnd, shown.size()};
  for (int piece = 0; piece < 3; ++piece) {
    short x = static_cast<short>(x0 + WidthOf(shown, 0, cuts[piece]));
    DrawPiece(dc, shown, cuts[piece], cuts[piece + 1], x, y, piece == 1, colour);
  }
  // The caret is a plain line painted with the text, so each caret move needs a Redraw.
  if (state.focused) {
    short caret = layout.Column(state.buffer.Caret());
    look::VerticalLine(dc, caret, y, static_cast<short>(y + kTextHeight), look::kWindowText);
  }
  EndPaint(edit, &paint);
}

LRESULT CopyText(const EditState& state, WPARAM size, LPARAM token) {
  char* buffer = static_cast<char*>(LParamToPointer(token));
  if (buffer == nullptr || size == 0) return 0;
  // The size counts the closing zero: "window" with size 4 copies "win" and returns 3. The real
  // text is copied, not the masks of a password edit.
  size_t count = std::min<size_t>(state.buffer.Text().size(), size - 1u);
  state.buffer.Text().copy(buffer, count);
  buffer[count] = '\0';
  return static_cast<LRESULT>(count);
}

LRESULT EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT forwarded;
  if (ForwardSystemMessage(edit, message, wParam, lParam, &forwarded)) return forwarded;
  if (message == WM_NCCREATE) {
    // The state is made on the window's first message that needs it, and the initial text goes in
    // without an EN_CHANGE.
    Edits()[edit] = std::make_unique<EditState>();
    const CREATESTRUCT* create = static_cast<const CREATESTRUCT*>(LParamToPointer(lParam));
    if (create != nullptr && create->lpszName != nullptr) Edits()[edit]->buffer.SetText(create->lpszName);
    return TRUE;
  }
  EditState* state = StateOf(edit);
  // Messages that arrive outside the state's lifetime get the default handling.
  if (state == nullptr) return DefWindowProc(edit, message, wParam, lParam);
  switch (message) {
    case WM_NCDESTROY:
      // Frees the object `state` points to, so nothing may use it after this line.
      Edits().erase(edit);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(edit, *state);
      return 0;
    case WM_SETTEXT: {
      const char* text = static_cast<const char*>(LParamToPointer(lParam));
      state->buffer.SetText(text != nullptr ? text : "");
      // The old scroll position means nothing for the new text; Changed then scrolls again if the
      // caret needs it.
      state->scrollX = 0;
      Changed(edit, *state);
      return TRUE;
    }
    case WM_GETTEXT:
      return CopyText(*state, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(state->buffer.Text().size());
    case EM_GETSEL:
      // Start and end are byte offsets in the real text, packed into the low and high words;
      // EM_SETSEL takes them the same way.
      return MAKELONG(state->buffer.SelectionStart(), state->buffer.SelectionEnd());
    case EM_SETSEL:
      state->buffer.Select(LOWORD(lParam), HIWORD(lParam));
      Redraw(edit, *state);
      return 0;
    case EM_LIMITTEXT:
      state->buffer.SetLimit(wParam);
      return 0;
    case WM_SETFOCUS:
      state->focused = true;
      Redraw(edit, *state);
      ControlGotFocus(edit);
      NotifyParent(edit, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      // A first half typed before the focus left must not join a character typed after it returns.
      state->leadByte = -1;
      // Only a drag of this edit holds the capture; releasing it at other times could take it from
      // another window.
      if (state->dragging) ReleaseCapture();
      state->dragging = false;
      Redraw(edit, *state);
      NotifyParent(edit, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      Redraw(edit, *state);
      return 0;
    case WM_CHAR:
      OnChar(edit, *state, static_cast<BYTE>(wParam));
      return 0;
    case WM_KEYDOWN:
      if (OnKeyDown(edit, *state, wParam)) return 0;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (GetFocus() != edit) SetFocus(edit);
      // SetFocus runs handlers here and in the parent, any of which may destroy the edit, so the
      // state is fetched again before use.
      if ((state = StateOf(edit)) == nullptr) return 0;
      // With SHIFT held, a click extends the selection instead of starting a new one.
      state->buffer.PlaceCaret(EditLayout(edit, *state).PositionAt(static_cast<short>(LOWORD(lParam))),
                               GetKeyState(VK_SHIFT) < 0);
      state->dragging = true;
      SetCapture(edit);
      Redraw(edit, *state);
      return 0;
    case WM_MOUSEMOVE:
      if (state->dragging) {
        // Dragging extends the selection each time. A pointer beyond the field still finds a
        // boundary, and Redraw scrolls the caret back into view, so dragging past an edge can
        // scroll the text.
        state->buffer.PlaceCaret(EditLayout(edit, *state).PositionAt(static_cast<short>(LOWORD(lParam))), true);
        Redraw(edit, *state);
      }
      return 0;
    case WM_LBUTTONUP:
      if (state->dragging) {
        state->dragging = false;
        ReleaseCapture();
      }
      return 0;
  }
  return DefWindowProc(edit, message, wParam, lParam);
}

}  // namespace

void RegisterEditClass() {
  WNDCLASS wc{};
  // No extra window bytes are asked for, as the state lives in the map and not in the window.
  wc.lpfnWndProc = EditProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kEditClassName;
  RegisterSystemClass(&wc);
}

}  // namespace win16::user
