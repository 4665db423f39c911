// The two stock icons the layer draws itself (IDI_EXCLAMATION and IDI_HAND), 32 x 32
// pixels each, kept as pictures: one letter a pixel, '.' where the icon is transparent.
#include "win16/gdi/gdi.h"
#include "win16/user/icon_internal.h"
#include "win16/user/user.h"

namespace win16::user {
namespace {

// This is both the row count and the length of a row. DrawIcon reads columns 0 to 31 without
// looking for a string's end, so a picture row must hold exactly 32 characters.
constexpr int kIconSize = 32;

struct PaletteEntry {
  char letter;
  COLORREF colour;
};

// The letters the pictures may use besides '.', which DrawIcon skips before it looks here. A new
// letter in a picture needs an entry, or ColourOf paints it black.
constexpr PaletteEntry kPalette[] = {
    {'K', RGB(0, 0, 0)},
    {'W', RGB(255, 255, 255)},
    {'Y', RGB(255, 255, 0)},
    {'R', RGB(255, 0, 0)},
};

// A yellow disc with a black exclamation mark.
const char* const kExclamation[kIconSize] = {
    "................................",
    "............KKKKKKKK............",
    ".........KKKKYYYYYYKKKK.........",
    "........KKYYYYYYYYYYYYKK........",
    "......KKYYYYYYYYYYYYYYYYKK......",
    ".....KKYYYYYYYYYYYYYYYYYYKK.....",
    "....KKYYYYYYYYKKKKYYYYYYYYKK....",
    "....KYYYYYYYYYKKKKYYYYYYYYYK....",
    "...KYYYYYYYYYYKKKKYYYYYYYYYYK...",
    "..KKYYYYYYYYYYKKKKYYYYYYYYYYKK..",
    "..KYYYYYYYYYYYKKKKYYYYYYYYYYYK..",
    "..KYYYYYYYYYYYKKKKYYYYYYYYYYYK..",
    ".KKYYYYYYYYYYYKKKKYYYYYYYYYYYKK.",
    ".KYYYYYYYYYYYYKKKKYYYYYYYYYYYYK.",
    ".KYYYYYYYYYYYYKKKKYYYYYYYYYYYYK.",
    ".KYYYYYYYYYYYYKKKKYYYYYYYYYYYYK.",
    ".KYYYYYYYYYYYYKKKKYYYYYYYYYYYYK.",
    ".KYYYYYYYYYYYYYKKYYYYYYYYYYYYYK.",
    ".KYYYYYYYYYYYYYKKYYYYYYYYYYYYYK.",
    ".KKYYYYYYYYYYYYKKYYYYYYYYYYYYKK.",
    "..KYYYYYYYYYYYYKKYYYYYYYYYYYYK..",
    "..KYYYYYYYYYYYYYYYYYYYYYYYYYYK..",
    "..KKYYYYYYYYYYYYYYYYYYYYYYYYKK..",
    "...KYYYYYYYYYYKKKKYYYYYYYYYYK...",
    "....KYYYYYYYYYKKKKYYYYYYYYYK....",
    "....KKYYYYYYYYKKKKYYYYYYYYKK....",
    ".....KKYYYYYYYKKKKYYYYYYYKK.....",
    "......KKYYYYYYYYYYYYYYYYKK......",
    "........KKYYYYYYYYYYYYKK........",
    ".........KKKKYYYYYYKKKK.........",
    "............KKKKKKKK............",
    "................................",
};

// A red stop sign.
const char* const kStop[kIconSize] = {
    "..........KKKKKKKKKKKK..........",
    ".........KKWWWWWWWWWWKK.........",
    "........KKWWWWWWWWWWWWKK........",
    ".......KKWWWRRRRRRRRWWWKK.......",
    "......KKWWWRRRRRRRRRRWWWKK......",
    ".....KKWWWRRRRRRRRRRRRWWWKK.....",
    "....KKWWWRRRRRRRRRRRRRRWWWKK....",
    "...KKWWWRRRRRRRRRRRRRRRRWWWKK...",
    "..KKWWWRRRRRRRRRRRRRRRRRRWWWKK..",
    ".KKWWWRRRRRRRRRRRRRRRRRRRRWWWKK.",
    "KKWWWRRRRRRRRRRRRRRRRRRRRRRWWWKK",
    "KWWWRRRRRRRRRRRRRRRRRRRRRRRRWWWK",
    "KWWRRRRRRRRRRRRRRRRRRRRRRRRRRWWK",
    "KWWRRRRWWWRWWWWWRRWWRRWWWRRRRWWK",
    "KWWRRRWRRRRRRWRRRWRRWRWRRWRRRWWK",
    "KWWRRRRWWRRRRWRRRWRRWRWWWRRRRWWK",
    "KWWRRRRRRWRRRWRRRWRRWRWRRRRRRWWK",
    "KWWRRRWWWRRRRWRRRRWWRRWRRRRRRWWK",
    "KWWRRRRRRRRRRRRRRRRRRRRRRRRRRWWK",
    "KWWRRRRRRRRRRRRRRRRRRRRRRRRRRWWK",
    "KWWWRRRRRRRRRRRRRRRRRRRRRRRRWWWK",
    "KKWWWRRRRRRRRRRRRRRRRRRRRRRWWWKK",
    ".KKWWWRRRRRRRRRRRRRRRRRRRRWWWKK.",
    "..KKWWWRRRRRRRRRRRRRRRRRRWWWKK..",
    "...KKWWWRRRRRRRRRRRRRRRRWWWKK...",
    "....KKWWWRRRRRRRRRRRRRRWWWKK....",
    ".....KKWWWRRRRRRRRRRRRWWWKK.....",
    "......KKWWWRRRRRRRRRRWWWKK......",
    ".......KKWWWRRRRRRRRWWWKK.......",
    "........KKWWWWWWWWWWWWKK........",
    ".........KKWWWWWWWWWWKK.........",
    "..........KKKKKKKKKKKK..........",
};

// Ties the number a program asks for to the handle it gets back and the picture behind that
// handle. LoadIcon searches by resource, DrawIcon by handle.
struct StockIcon {
  WORD resource;
  HICON handle;
  const char* const* picture;
};

// Icon handles live in a range of their own.
const StockIcon kStockIcons[] = {
    {32515, HICON(0x7F03), kExclamation},  // IDI_EXCLAMATION
    {32513, HICON(0x7F01), kStop},         // IDI_HAND
};

// The result points into the static table, so it stays valid and nobody frees it. A handle that is
// not in the table, 0 included, gives null.
const StockIcon* FindIcon(HICON handle) {
  for (const StockIcon& icon : kStockIcons) {
    if (icon.handle == handle) return &icon;
  }
  return nullptr;
}

// Expects a letter of kPalette; one that is not there comes out black.
COLORREF ColourOf(char letter) {
  for (const PaletteEntry& entry : kPalette) {
    if (entry.letter == letter) return entry.colour;
  }
  return RGB(0, 0, 0);
}

}  // namespace

// Both sizes come from kIconSize, so a control that lays itself out by them matches what DrawIcon
// paints.
short IconWidth() { return kIconSize; }
short IconHeight() { return kIconSize; }

}  // namespace win16::user

using namespace win16::user;

// Nothing is allocated: the same name gives the same constant handle each time, and 0 means there
// is no such icon.
HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  // The module has no icons of its own; only the stock ones exist.
  if (instance != 0 || !IS_INTRESOURCE(name)) return 0;
  // A numeric name carries its number in the pointer value itself. The IS_INTRESOURCE test above
  // has to come first, as it ensures that the cast to 16 bits loses nothing.
  WORD resource = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
  for (const StockIcon& icon : kStockIcons) {
    if (icon.resource == resource) return icon.handle;
  }
  return 0;
}

// The point x, y is the top left corner of the icon. An unknown handle or a null device context
// returns FALSE before a pixel is set.
BOOL DrawIcon(HDC dc, short x, short y, HICON handle) {
  const StockIcon* icon = FindIcon(handle);
  if (icon == nullptr || dc == 0) return FALSE;
  for (int row = 0; row < kIconSize; ++row) {
    const char* line = icon->picture[row];
    for (int column = 0; column < kIconSize; ++column) {
      // Skipping the pixel leaves the background as it was. The test must precede ColourOf, which
      // would turn '.' into black.
      if (line[column] == '.') continue;
      // For example, the first 'K' of kExclamation is at row 1, column 12, so an icon drawn at 10,
      // 20 sets the pixel 22, 21 there.
      SetPixel(dc, static_cast<short>(x + column), static_cast<short>(y + row),
               ColourOf(line[column]));
    }
  }
  return TRUE;
}
