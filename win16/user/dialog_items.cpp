// Dialog items by id, their texts as numbers, check states, and dialog units.
#include <cstdio>
#include <cstring>

#include "win16/gdi/text_layout.h"
#include "win16/user/dialog_internal.h"
#include "win16/user/window_internal.h"

namespace win16::user {
namespace {

// The "System" font: average character width and height in pixels.
constexpr short kBaseUnitX = gdi::kHalfWidth;
constexpr short kBaseUnitY = gdi::kTextHeight;
// Sixteen bytes hold the longest 16-bit number with its sign and terminator: "-32768" takes seven.
constexpr short kNumberBufferSize = 16;

// Multiplying before dividing keeps the fraction: 3 units give three quarters of the base width,
// where 3 / 4 taken first would give 0.
short ToPixelsX(short units) { return static_cast<short>(units * kBaseUnitX / 4); }
short ToPixelsY(short units) { return static_cast<short>(units * kBaseUnitY / 8); }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks, an optional minus sign when signed, decimal digits, blanks: anything else, or
// a value outside 16 bits, is no number.
bool ParseNumber(const char* text, bool isSigned, long* value) {
  const char* p = text;
  while (IsBlank(*p)) ++p;
  // The sign is kept apart from the digits so that the range can be tested on the signed result.
  // In unsigned mode a '-' is not consumed and fails the digit test below.
  bool negative = false;
  if (isSigned && *p == '-') {
    negative = true;
    ++p;
  }
  if (*p < '0' || *p > '9') return false;
  long magnitude = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    magnitude = magnitude * 10 + (*p - '0');
    // Stopping inside the loop bounds the next step to 65535 * 10 + 9, so a long run of digits
    // cannot overflow.
    if (magnitude > 65535) return false;
  }
  while (IsBlank(*p)) ++p;
  if (*p != '\0') return false;
  long result = negative ? -magnitude : magnitude;
  // The signed range is lopsided: "-32768" passes, "32768" does not. On failure *value is left
  // untouched.
  if (isSigned ? (result < -32768 || result > 32767) : result > 65535) return false;
  *value = result;
  return true;
}

}  // namespace

RECT DialogUnitsToPixels(short x, short y, short cx, short cy) {
  short left = ToPixelsX(x);
  short top = ToPixelsY(y);
  // Position and size are converted separately and then added, so the same cx gives the same pixel
  // width wherever the item stands.
  return RECT{left, top, static_cast<int16_t>(left + ToPixelsX(cx)),
              static_cast<int16_t>(top + ToPixelsY(cy))};
}

}  // namespace win16::user

using namespace win16::user;

HWND GetDlgItem(HWND dialog, short id) {
  Window* window = LookUpWindow(dialog);
  if (window == nullptr) return 0;
  // Only direct children are searched, in list order, so the first of several controls with the
  // same id wins. The cast lets a negative id match its stored WORD form: -1 finds 65535.
  for (HWND child : window->children) {
    Window* control = LookUpWindow(child);
    if (control != nullptr && control->id == static_cast<WORD>(id)) return child;
  }
  return 0;
}

short GetDlgCtrlID(HWND control) {
  Window* window = LookUpWindow(control);
  return window != nullptr && window->IsChild() ? static_cast<short>(window->id) : 0;
}

void SetDlgItemInt(HWND dialog, short id, UINT value, BOOL isSigned) {
  char text[kNumberBufferSize];
  if (isSigned) {
    // The cast reads the low 16 bits as signed, so 65535 is written as "-1".
    std::snprintf(text, sizeof text, "%d", static_cast<short>(value));
  } else {
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
  }
  SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, short id, BOOL* translated, BOOL isSigned) {
  char text[kNumberBufferSize * 4];
  long value = 0;
  // The order matters: text is filled by the second test before ParseNumber reads it. A text of 63
  // characters fills the buffer and may have been cut short, so it is refused rather than parsed.
  bool ok = GetDlgItem(dialog, id) != 0 &&
            GetDlgItemText(dialog, id, text, sizeof text) < static_cast<short>(sizeof text - 1) &&
            ParseNumber(text, isSigned != FALSE, &value);
  if (translated != nullptr) *translated = ok ? TRUE : FALSE;
  // A negative result travels in the unsigned return type, -5 as 65531, and the caller casts it
  // back to short. Since 0 is also a valid number, only *translated tells it from a failure.
  return ok ? static_cast<UINT>(value) : 0;
}

void SetDlgItemText(HWND dialog, short id, LPCSTR text) {
  HWND control = GetDlgItem(dialog, id);
  if (control != 0) SetWindowText(control, text);
}

short GetDlgItemText(HWND dialog, short id, LPSTR buffer, short size) {
  HWND control = GetDlgItem(dialog, id);
  if (control == 0) {
    // A missing control still leaves a terminated, empty string for callers that ignore the
    // returned length.
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    return 0;
  }
  return GetWindowText(control, buffer, size);
}

void CheckDlgButton(HWND dialog, short id, UINT check) {
  SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, short id) {
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND dialog, short first, short last, short check) {
  // The counter is an int because a short could never pass a last of 32767. With first 10, last 12
  // and check 11 the buttons receive 0, 1, 0; a check outside the range clears them all.
  for (int id = first; id <= last; ++id) {
    SendDlgItemMessage(dialog, static_cast<short>(id), BM_SETCHECK, id == check ? 1 : 0, 0);
  }
}

LRESULT SendDlgItemMessage(HWND dialog, short id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  // A missing control yields 0, the same as a control that answers 0.
  return control != 0 ? SendMessage(control, message, wParam, lParam) : 0;
}

void MapDialogRect(HWND, LPRECT rect) {
  if (rect == nullptr) return;
  *rect = RECT{ToPixelsX(rect->left), ToPixelsY(rect->top), ToPixelsX(rect->right),
               ToPixelsY(rect->bottom)};
}

DWORD GetDialogBaseUnits() { return static_cast<DWORD>(MAKELONG(kBaseUnitX, kBaseUnitY)); }
