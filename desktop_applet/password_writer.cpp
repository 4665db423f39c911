#include "desktop_applet/password_writer.h"

#include "desktop_applet/profile_names.h"
#include "win16/windows.h"

namespace {

constexpr BYTE kPassKey = 0x2A;  // what the first byte of each pass is exchanged with
constexpr short kBufferSize = kMaxPasswordLength + 1;

// A byte the value of a profile key can hold, and that the writer's code page gives
// out: no control byte or blank, nothing of the file's own syntax, and none of the
// bytes that the Western code page of the writer leaves undefined or reserves
// (0x7F to 0x90, 0x93 to 0x9F).
bool CanStandInValue(BYTE c) {
  if (c <= ' ' || c == '=' || c == '[' || c == ']') return false;
  return !(c >= 0x7F && c <= 0x90) && !(c >= 0x93 && c <= 0x9F);
}

BYTE ExchangeWith(BYTE c, BYTE key) {
  BYTE t = static_cast<BYTE>(c ^ key);
  return CanStandInValue(t) ? t : c;
}

}  // namespace

void EncodePassword(LPSTR text) {
  AnsiUpper(text);
  BYTE* bytes = reinterpret_cast<BYTE*>(text);
  const short n = lstrlen(text);
  const BYTE length = LOBYTE(n);
  // Forwards, each byte after the first also mixed with the one just stored before it;
  // then, for two bytes or more, backwards the same way.
  for (short i = 0; i < n; ++i) {
    BYTE c = ExchangeWith(bytes[i], length);
    c = i == 0 ? ExchangeWith(c, kPassKey) : ExchangeWith(ExchangeWith(c, LOBYTE(i)), bytes[i - 1]);
    bytes[i] = c;
  }
  if (n < 2) return;
  for (short i = static_cast<short>(n - 1); i >= 0; --i) {
    BYTE c = ExchangeWith(bytes[i], length);
    c = i == n - 1 ? ExchangeWith(c, kPassKey)
                   : ExchangeWith(ExchangeWith(c, LOBYTE(i)), bytes[i + 1]);
    bytes[i] = c;
  }
}

BOOL HasStoredPassword() {
  char stored[kBufferSize];
  return GetPrivateProfileString(desktopPasswordSection, desktopPasswordKey, "", stored, kBufferSize,
                                 desktopSaverFile) > 0;
}

BOOL IsStoredPassword(LPCSTR typed) {
  char stored[kBufferSize];
  char encoded[kBufferSize];
  GetPrivateProfileString(desktopPasswordSection, desktopPasswordKey, "", stored, kBufferSize, desktopSaverFile);
  lstrcpyn(encoded, typed, kBufferSize);
  EncodePassword(encoded);
  return lstrcmp(stored, encoded) == 0;
}

BOOL StorePassword(LPCSTR text) {
  char encoded[kBufferSize];
  lstrcpyn(encoded, text, kBufferSize);
  EncodePassword(encoded);
  if (!WritePrivateProfileString(desktopPasswordSection, desktopPasswordKey, encoded, desktopSaverFile)) return FALSE;
  // The password is set now, whatever becomes of the rest of the Desktop's settings.
  return WritePrivateProfileString(nullptr, nullptr, nullptr, desktopSaverFile);
}
