// The program loader: reads the launcher options (the words starting with "--" before
// the first other word), picks the display, loads the module and calls its WinMain
// with the rest of the words as command line. Returns the process's exit status.
#pragma once

#include "win16/kernel/module.h"

int Win16Launch(int argc, char** argv, const Win16Module& module);
