#include "saver/settings_file.h"

#include "resources/resource_ids.h"
#include "saver/setting_keys.h"
#include "saver/settings.h"
#include "shell/entry_point.h"
#include "win16/windows.h"

char passwordSwitchKey[22] = "";
char settingsFile[13] = "";
char passwordSection[22] = "";
char passwordKey[16] = "";
char settingsSection[40] = "";

namespace {

struct SharedString {
  UINT id;
  char* buffer;
  short size;
};
const SharedString kSharedStrings[] = {
    {IDS_PASSWORD_SWITCH, passwordSwitchKey, sizeof passwordSwitchKey},
    {IDS_SETTINGS_FILE, settingsFile, sizeof settingsFile},
    {IDS_PASSWORD_SECTION, passwordSection, sizeof passwordSection},
    {IDS_PASSWORD_KEY, passwordKey, sizeof passwordKey},
};

// The settings in the order they are read and written. In the file every setting is a
// 16-bit word; "Stars" and the flags are used as signed numbers by the scene.
struct SettingKey {
  LPCSTR key;
  WORD* value;
};
const SettingKey kSettingKeys[] = {
    {kSpeedKey, &settings::speed},
    {kStarsKey, reinterpret_cast<WORD*>(&settings::stars)},
    {kSolidStarKey, reinterpret_cast<WORD*>(&settings::solidStar)},
    {kFlatStarKey, reinterpret_cast<WORD*>(&settings::flatStar)},
    {kPointStarKey, reinterpret_cast<WORD*>(&settings::pointStar)},
    {kRollingPlaneKey, reinterpret_cast<WORD*>(&settings::rollingPlane)},
    {kFlingStarsKey, reinterpret_cast<WORD*>(&settings::flingStars)},
};

constexpr short kNumberTextSize = 42;

}  // namespace

void LoadSharedStrings() {
  for (const SharedString& s : kSharedStrings) LoadString(saverInstance, s.id, s.buffer, s.size);
}

// A missing key keeps the value the setting has: the program starts with the defaults
// and reads the file once.
void LoadSettings() {
  for (const SettingKey& s : kSettingKeys) {
    *s.value = GetPrivateProfileInt(settingsSection, s.key, static_cast<short>(*s.value),
                                    settingsFile);
  }
}

void WriteSettings() {
  for (const SettingKey& s : kSettingKeys) {
    char text[kNumberTextSize];
    wsprintf(text, "%u", static_cast<unsigned>(*s.value));
    WritePrivateProfileString(settingsSection, s.key, text, settingsFile);
  }
}
