#include "saver/settings_file.h"

#include "resources/setting_keys.h"
#include "saver/settings.h"
#include "shell/shared_strings.h"
#include "win16/windows.h"

namespace {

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
