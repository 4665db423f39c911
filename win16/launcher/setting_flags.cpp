/*
 * Turns a setting flag and its argument into key and value pairs, and lays such pairs over the
 * program's profile. TakeSettingFlag only collects the pairs; ApplySettingValues hands them to
 * KERNEL later, once there is an instance whose strings name the section. GrabSwitchIsOn finds its
 * file, section and key through the same kind of string lookup.
 */
#include "win16/launcher/setting_flags.h"

#include <strings.h>

#include "win16/crt/whole_number.h"
#include "win16/kernel/config.h"
#include "win16/kernel/kernel.h"
#include "win16/user/user.h"

namespace win16::launcher {
namespace {

constexpr short kProfileNameSize = 256;

void Append(const SettingWrite (&writes)[kMaxSettingWrites], const std::string& number,
            SettingValues* values) {
  // An entry without a key is skipped, not taken as the end. A write's own value goes before the
  // number, so one flag can store its argument under one key and a fixed value under another.
  for (const SettingWrite& write : writes) {
    if (write.key != nullptr) values->emplace_back(write.key, write.value ? write.value : number);
  }
}

std::string ChoiceWords(const SettingFlag& flag) {
  std::string words;
  for (size_t i = 0; i < flag.choiceCount; ++i) {
    // Three choices read "a, b or c", two read "a or b".
    if (i > 0) words += i + 1 == flag.choiceCount ? " or " : ", ";
    words += flag.choices[i].word;
  }
  return words;
}

std::string ProfileString(HINSTANCE instance, UINT id) {
  char text[kProfileNameSize] = "";
  LoadString(instance, id, text, kProfileNameSize);
  return text;
}

}  // namespace

bool TakeSettingFlag(const SettingFlag& flag, const std::string& argument, SettingValues* values,
                     std::string* why) {
  // A flag without an argument passes an empty number, so a write without its own value stores "".
  if (flag.argument == nullptr) {
    Append(flag.writes, "", values);
    return true;
  }
  if (flag.choiceCount > 0) {
    for (size_t i = 0; i < flag.choiceCount; ++i) {
      if (strcasecmp(argument.c_str(), flag.choices[i].word) == 0) {
        Append(flag.choices[i].writes, "", values);
        return true;
      }
    }
    *why = "expects " + ChoiceWords(flag);
    return false;
  }
  long number = 0;
  if (!crt::ParseWholeNumber(argument, flag.minimum, flag.maximum, &number)) {
    *why = flag.onOff ? "expects 0 or 1"
                      : "expects a number from " + std::to_string(flag.minimum) + " to " +
                            std::to_string(flag.maximum);
    return false;
  }
  // The limits were checked before dividing, so they are in the units the user types. The division
  // drops the remainder: with a divisor of 60, 150 is stored as "2".
  Append(flag.writes, std::to_string(number / flag.divisor), values);
  return true;
}

void ApplySettingValues(const Win16LaunchDescription& program, HINSTANCE instance,
                        const SettingValues& values) {
  std::string section = ProfileString(instance, program.settingsSectionId);
  for (const auto& [key, value] : values) SetProfileOverride(section, key, value);
}

bool GrabSwitchIsOn(const Win16LaunchDescription& program, HINSTANCE instance) {
  // An id of 0 means the program has no such switch, and the profile is not read.
  if (program.grabSwitchId == 0) return false;
  std::string file = ProfileString(instance, program.settingsFileId);
  std::string section = ProfileString(instance, program.settingsSectionId);
  std::string key = ProfileString(instance, program.grabSwitchId);
  return GetPrivateProfileInt(section.c_str(), key.c_str(), 0, file.c_str()) != 0;
}

}  // namespace win16::launcher
