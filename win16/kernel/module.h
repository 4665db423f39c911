// A module as the loader sees it: its definition (names, exports) and its resources.
#pragma once

#include <cstddef>

#include "win16/kernel/launch_description.h"
#include "win16/kernel/resource.h"
#include "win16/types.h"

typedef short (*WINMAINPROC)(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                             short showCommand);

struct Win16Module {
  LPCSTR residentName;  // also names the lock that tells a previous instance
  LPCSTR description;
  const LPCSTR* exports;
  size_t exportCount;
  WINMAINPROC winMain;
  const DialogTemplate* dialogs;
  size_t dialogCount;
  const StringResource* strings;
  size_t stringCount;
  const Win16LaunchDescription* launch;  // null: a program with nothing to tell the launcher
  // The resident name of the installation whose Windows directory the module shares, as
  // the programs of one Windows share theirs; null: its own resident name.
  LPCSTR windowsDirectoryOf = nullptr;
};

namespace win16 {

// The loader's record of the running module (one per process, as a Win16 task has one).
HINSTANCE RegisterLoadedModule(const Win16Module& module);
const Win16Module* ModuleOf(HINSTANCE instance);
// The running module, or null before the loader registered one.
const Win16Module* LoadedModule();

}  // namespace win16
