// The settings in control.ini, and the string-table texts that name the file, the
// sections and the keys.
#pragma once

#include "win16/types.h"

// Filled from the string table; sizes include the terminator.
extern char passwordSwitchKey[22];  // "PWProtected"
extern char settingsFile[13];       // "control.ini"
extern char passwordSection[22];    // section of the stored password
extern char passwordKey[16];        // key of the stored password
extern char settingsSection[40];    // "ScreenSaver.Vesko", loaded by the entry point

// Loads the password switch key, the file name and the password section and key.
void LoadSharedStrings();
// Reads the seven settings from control.ini; a missing key keeps its default.
void LoadSettings();
// Writes the seven settings, each as "%u" text.
void WriteSettings();
