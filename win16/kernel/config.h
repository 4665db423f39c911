// What the loader tells KERNEL before WinMain runs.
#pragma once

#include <string>
#include <vector>

#include "win16/types.h"

namespace win16 {

// The Windows directory, where a bare file name such as "win.ini" lives:
// --windir if given, else $NAME_WINDIR, else $XDG_CONFIG_HOME/name, else ~/.config/name,
// NAME being the running module's resident name (name: in lower case). It is created
// when a file in it is first written.
void SetWindowsDirectory(const std::string& dir);
std::string GetWindowsDirectoryPath();

// This process's executable, as the system names it ("" when it cannot tell): where
// GetModuleFileName, WinExec and the launcher find the program and what lies beside it.
std::string ExecutablePath();

// Profile values answered for (section, key) instead of the file's, for this run only;
// they are never written to any file.
void SetProfileOverride(const std::string& section, const std::string& key,
                        const std::string& value);

// The launcher options that a program started with WinExec gets before its command line:
// this run's Windows directory and display. None (the default): this run starts no
// program.
void SetStartedProgramOptions(std::vector<std::string> options);

// The desktop the program shows on, as its display server is named ("" for none): a
// previous instance is one on the same desktop with the same Windows directory.
void SetDesktopName(const std::string& name);
std::string GetDesktopName();

// True when another process runs the module with this resident name on the same
// desktop (a previous instance); otherwise this process takes the instance lock and
// returns false.
bool IsAnotherInstanceRunning(LPCSTR residentName);

}  // namespace win16
