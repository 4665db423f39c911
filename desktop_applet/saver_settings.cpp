#include "desktop_applet/saver_settings.h"

#include "desktop_applet/profile_names.h"
#include "win16/windows.h"

namespace {

constexpr char kWindowsSection[] = "windows";
constexpr char kActiveKey[] = "ScreenSaveActive";
constexpr char kTimeOutKey[] = "ScreenSaveTimeOut";
constexpr short kDefaultTimeOutSeconds = 120;  // what Windows takes when the key is missing
// As the idle timer reads it: a user who starts the timer wants a saver, and OK here must
// not switch it off only because win.ini never said.
constexpr short kDefaultActive = 1;
constexpr UINT kSecondsPerMinute = 60;

UINT InDelayRange(UINT minutes) {
  if (minutes < kMinDelayMinutes) return kMinDelayMinutes;
  return minutes > kMaxDelayMinutes ? kMaxDelayMinutes : minutes;
}

BOOL WriteNumber(LPCSTR section, LPCSTR key, UINT value, LPCSTR file) {
  char text[8];
  wsprintf(text, "%u", value);
  return file == nullptr ? WriteProfileString(section, key, text)
                         : WritePrivateProfileString(section, key, text, file);
}

}  // namespace

SaverSettings ReadSaverSettings() {
  UINT seconds = GetProfileInt(kWindowsSection, kTimeOutKey, kDefaultTimeOutSeconds);
  return SaverSettings{
      GetProfileInt(kWindowsSection, kActiveKey, kDefaultActive) != 0 ? TRUE : FALSE,
      InDelayRange(seconds / kSecondsPerMinute),
      GetPrivateProfileInt(desktopSaverSection, desktopPasswordSwitch, 0, desktopSaverFile) != 0 ? TRUE : FALSE,
  };
}

BOOL WriteSaverSettings(const SaverSettings& settings) {
  BOOL written = WriteNumber(desktopSaverSection, desktopPasswordSwitch, settings.passwordProtected ? 1 : 0, desktopSaverFile);
  written = WriteNumber(kWindowsSection, kActiveKey, settings.active ? 1 : 0, nullptr) && written;
  written = WriteNumber(kWindowsSection, kTimeOutKey, settings.delayMinutes * kSecondsPerMinute,
                        nullptr) && written;
  // On the disk now, so that a failure is told while the dialog is still open.
  return WriteProfileString(nullptr, nullptr, nullptr) && written;
}
