#include "shell/scramble_password.h"

#include "win16/windows.h"

namespace {

// The key that the first character of each pass is exchanged with.
constexpr BYTE kFixedKey = 0x2A;

// Results an exchange step refuses: they could not stand in a value of the settings
// file (controls, the blank, the file's own syntax) or fall in the ranges of the
// Western code page that the password writer leaves alone.
struct ByteRange {
  BYTE first;
  BYTE last;
};
constexpr ByteRange kRefusedResults[] = {
    {0x00, 0x20},
    {0x7F, 0x90},
    {0x93, 0x9F},
    {'=', '='},
    {'[', '['},
    {']', ']'},
};

bool IsAcceptable(BYTE c) {
  for (const ByteRange& range : kRefusedResults) {
    if (c >= range.first && c <= range.last) return false;
  }
  return true;
}

BYTE Exchange(BYTE c, WORD key) {
  BYTE t = static_cast<BYTE>(c ^ LOBYTE(key));
  return IsAcceptable(t) ? t : c;
}

// One pass over the text, from first towards last (step +1 or -1). Each position is
// exchanged with the length, then either the fixed key (the pass's first position) or
// its number and the neighbour this pass has already stored.
void ScramblePass(BYTE* text, short length, short first, short step) {
  for (short j = first; j >= 0 && j < length; j = static_cast<short>(j + step)) {
    BYTE c = Exchange(text[j], static_cast<WORD>(length));
    if (j == first) {
      c = Exchange(c, kFixedKey);
    } else {
      c = Exchange(c, static_cast<WORD>(j));
      c = Exchange(c, text[j - step]);
    }
    text[j] = c;
  }
}

}  // namespace

void ScramblePassword(LPSTR text) {
  AnsiUpper(text);
  short length = lstrlen(text);
  if (length == 0) return;
  BYTE* bytes = reinterpret_cast<BYTE*>(text);
  ScramblePass(bytes, length, 0, 1);
  if (length >= 2) ScramblePass(bytes, length, static_cast<short>(length - 1), -1);
}
