// The program loader: reads the launcher options (wherever they stand among the words,
// up to a "--"), picks the display, loads the module and calls its WinMain with the
// other words as command line. Returns the process's exit status.
#pragma once

#include "win16/kernel/module.h"

int Win16Launch(int argc, char** argv, const Win16Module& module);
