// The string-table texts that name the settings file, the sections and the keys: the
// shell reads the password switch and the stored password with them, the saver its
// settings. Sizes include the terminator.
#pragma once

extern char passwordSwitchKey[22];  // "PWProtected"
extern char settingsFile[13];       // "control.ini"
extern char passwordSection[22];    // section of the stored password
extern char passwordKey[16];        // key of the stored password
extern char settingsSection[40];    // "ScreenSaver.Vesko", loaded by the entry point

// Loads the password switch key, the file name and the password section and key.
void LoadSharedStrings();
