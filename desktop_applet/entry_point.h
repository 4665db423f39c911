// The Desktop program's entry point: the dialog, and nothing else.
#pragma once

#include "win16/types.h"

// 0 when the dialog ended with OK, 1 with Cancel (or when it could not be shown).
short DesktopMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, short showCommand);
