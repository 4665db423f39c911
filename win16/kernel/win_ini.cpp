// GetProfileInt, GetProfileString and WriteProfileString: the private-profile functions
// on WIN.INI in the Windows directory.
#include "win16/kernel/kernel.h"

namespace {
constexpr char kWinIni[] = "win.ini";
}  // namespace

UINT GetProfileInt(LPCSTR section, LPCSTR key, short defaultValue) {
  return GetPrivateProfileInt(section, key, defaultValue, kWinIni);
}

short GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, short size) {
  return GetPrivateProfileString(section, key, defaultValue, buffer, size, kWinIni);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  return WritePrivateProfileString(section, key, value, kWinIni);
}
