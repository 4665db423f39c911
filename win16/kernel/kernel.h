// KERNEL: private-profile files, fatal exit, modules and procedure look-up.
#pragma once

#include "win16/types.h"

// Private-profile (INI) files. A bare file name lives in the Windows directory.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, short defaultValue, LPCSTR file);
short GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                              short size, LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
// The same on WIN.INI, the desktop's own profile.
UINT GetProfileInt(LPCSTR section, LPCSTR key, short defaultValue);
short GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, short size);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

// Shows the message (standard error, then a system-modal box where a display shows
// one) and ends the process with status 3. Never returns.
[[noreturn]] void FatalAppExit(UINT action, LPCSTR message);

HMODULE GetModuleHandle(LPCSTR moduleName);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// What a program calls through a pointer of the procedure's own type, as a Win16 program
// casts what GetProcAddress found; null for a FARPROC that stands for no procedure.
void* ProcAddressOf(FARPROC proc);
short GetModuleFileName(HINSTANCE instance, LPSTR buffer, short size);

// Starts another program of this installation: the first word of the command line names
// a program in the folder of the running one (never looked up on the PATH), the rest is
// its command line. It gets this run's Windows directory and display. Returns a value
// above 31 when it started, 2 when there is no such program, and 0 when it could not
// start or this run starts none (a headless run without a deadline); it does not wait
// for the program.
#define WINEXEC_FILE_NOT_FOUND 2
#define WINEXEC_OUT_OF_MEMORY 0
UINT WinExec(LPCSTR commandLine, UINT showCommand);

// The entry point every program defines; the loader runs it.
short WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, short showCommand);
