// Resources as a module carries them: dialog templates and the string table, written
// as data that reads like the resource script they stand for.
#pragma once

#include <cstddef>

#include "win16/types.h"

struct DialogItemTemplate {
  short id;
  LPCSTR className;  // "STATIC", "EDIT", "BUTTON"
  LPCSTR text;       // code page 932 bytes; "" for none
  short x, y, cx, cy;  // dialog units
  DWORD style;         // WS_CHILD | WS_VISIBLE are implied, as the resource compiler adds them
  DWORD clearedStyle = 0;  // what the script takes away with NOT, e.g. WS_VISIBLE for a hidden control
};

struct DialogTemplate {
  WORD id;
  DWORD style;
  short x, y, cx, cy;  // dialog units
  LPCSTR caption;
  LPCSTR fontName;  // nullptr when the script has no FONT statement: the system font
  short pointSize;
  const DialogItemTemplate* items;
  size_t itemCount;
};

struct StringResource {
  UINT id;
  LPCSTR text;  // code page 932 bytes
};
