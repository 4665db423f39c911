// The names the program works with, loaded from its string table when it starts.
#pragma once

#include "win16/types.h"

extern HINSTANCE desktopInstance;
extern char saverName[40];         // what the list shows
extern char saverProgram[40];      // what Test and Setup start
extern char saverFile[40];         // "control.ini"
extern char saverSection[40];      // the saver's settings section
extern char passwordSwitch[40];    // "PWProtected"
extern char passwordSection[40];   // where the scrambled password is kept
extern char passwordKey[40];

void LoadProfileNames(HINSTANCE instance);
