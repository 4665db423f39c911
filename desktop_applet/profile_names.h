// The names the program works with, loaded from its string table when it starts.
#pragma once

#include "win16/types.h"

extern HINSTANCE desktopInstance;
extern char desktopSaverName[40];         // what the list shows
extern char desktopSaverProgram[40];      // what Test and Setup start
extern char desktopSaverFile[40];         // "control.ini"
extern char desktopSaverSection[40];      // the saver's settings section
extern char desktopPasswordSwitch[40];    // "PWProtected"
extern char desktopPasswordSection[40];   // where the scrambled password is kept
extern char desktopPasswordKey[40];

void LoadProfileNames(HINSTANCE instance);
