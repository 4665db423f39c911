// What a run from the command line must know of a program, carried by its module as a
// Windows module carries its resources, so that the launcher holds no name or number of
// any program. A string named by an id is one of the module's string resources.
#pragma once

#include <cstddef>

#include "win16/types.h"

// One profile key that a setting flag gives a value for the run.
struct SettingWrite {
  LPCSTR key;            // null: an unused slot
  LPCSTR value;          // null: the flag's number
};

inline constexpr size_t kMaxSettingWrites = 2;

// One word a choice flag takes (compared ignoring case), and the keys it sets.
struct SettingChoice {
  LPCSTR word;
  SettingWrite writes[kMaxSettingWrites];
};

// A flag that overrides settings of the program's profile for one run (nothing is
// written to the file). Spelt with one dash or two: "-name", "--name".
struct SettingFlag {
  LPCSTR name;
  LPCSTR argument;  // how --help names the argument; null for a flag without one
  LPCSTR help;
  SettingWrite writes[kMaxSettingWrites];  // a flag without argument, or a number
  // A number argument: its range as given, and what it is divided by before it is written.
  long minimum = 0;
  long maximum = 0;
  long divisor = 1;
  // A choice argument: the words it takes (then writes is unused).
  const SettingChoice* choices = nullptr;
  size_t choiceCount = 0;
  // A switch: a number from 0 to 1 that may be left out (1) or spelt "--no-name" (0).
  bool onOff = false;
};

struct Win16LaunchDescription {
  LPCSTR version;          // what --version prints after the program's name
  // What --help says of the program's command line; null for a program that takes
  // none (a word that is not an option is then refused).
  LPCSTR commandLineHelp;
  // The program's command words (compared ignoring case): those that begin with a dash
  // are never taken for options. The first run command is the command line of a run in
  // a window of its own (hack mode, -window) when none is given.
  const LPCSTR* runCommands;
  size_t runCommandCount;
  // A configure command shows the dialog owned by the desktop's active window, as "/c"
  // does in Windows; any other command line shows it without an owner.
  const LPCSTR* configureCommands;
  size_t configureCommandCount;
  // The program's main window class: --trace records the drawing of its windows, --frames
  // counts the ticks of timer frameTimerId in them, and the end of a run destroys them.
  LPCSTR mainWindowClass;
  UINT frameTimerId;
  // The profile the setting flags answer: the string ids of its file and section.
  UINT settingsFileId;
  UINT settingsSectionId;
  const SettingFlag* settingFlags;
  size_t settingFlagCount;
  // The string id of a key of that section: while it is not 0, a full-screen run holds
  // keyboard and mouse, so that the desktop's task-switch keys reach the program. 0: never.
  UINT grabSwitchId;
};
