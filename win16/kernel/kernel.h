// KERNEL: private-profile files, fatal exit, modules and procedure look-up.
#pragma once

#include "win16/types.h"

// Private-profile (INI) files. A bare file name lives in the Windows directory.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, short defaultValue, LPCSTR file);
short GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                              short size, LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// Shows the message (standard error, then a system-modal box where a display shows
// one) and ends the process with status 3. Never returns.
[[noreturn]] void FatalAppExit(UINT action, LPCSTR message);

HMODULE GetModuleHandle(LPCSTR moduleName);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// What a program calls through a pointer of the procedure's own type, as a Win16 program
// casts what GetProcAddress found; null for a FARPROC that stands for no procedure.
void* ProcAddressOf(FARPROC proc);
short GetModuleFileName(HINSTANCE instance, LPSTR buffer, short size);

// The entry point every program defines; the loader runs it.
short WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, short showCommand);
