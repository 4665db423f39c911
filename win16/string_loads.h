// The names a program keeps in its string table, loaded into program-wide buffers when
// it starts: each entry of a table loaded with LoadString, in the order given. What a
// program loads, in what order and into which buffer is its own; only the loop is here.
#pragma once

#include <cstddef>

#include "win16/windows.h"

struct StringLoad {
  UINT id;
  LPSTR buffer;
  short size;  // in bytes, the terminator included
};

template <size_t N>
void LoadStrings(HINSTANCE instance, const StringLoad (&loads)[N]) {
  for (const StringLoad& load : loads) LoadString(instance, load.id, load.buffer, load.size);
}
