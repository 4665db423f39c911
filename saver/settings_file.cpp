#include "saver/settings_file.h"

#include "resources/resource_ids.h"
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

// The settings in the order they are read and written.
struct SettingKey {
  LPCSTR key;
  short* value;
  short defaultValue;
};
const SettingKey kSettingKeys[] = {
    {"Speed", &speed, kDefaultSpeed},
    {"Stars", &stars, kDefaultStars},
    {"Solid Star", &solidStar, kDefaultSolidStar},
    {"Flat Star", &flatStar, kDefaultFlatStar},
    {"Point Star", &pointStar, kDefaultPointStar},
    {"Rolling Plane", &rollingPlane, kDefaultRollingPlane},
    {"Fling Stars", &flingStars, kDefaultFlingStars},
};

constexpr short kNumberTextSize = 42;

}  // namespace

void LoadSharedStrings() {
  for (const SharedString& s : kSharedStrings) LoadString(saverInstance, s.id, s.buffer, s.size);
}

void LoadSettings() {
  for (const SettingKey& s : kSettingKeys) {
    *s.value = static_cast<short>(
        GetPrivateProfileInt(settingsSection, s.key, s.defaultValue, settingsFile));
  }
}

void WriteSettings() {
  for (const SettingKey& s : kSettingKeys) {
    char text[kNumberTextSize];
    wsprintf(text, "%u", static_cast<unsigned>(static_cast<WORD>(*s.value)));
    WritePrivateProfileString(settingsSection, s.key, text, settingsFile);
  }
}
