// The screen-saver settings of the Desktop: whether a saver starts and after how many
// minutes (win.ini [windows]), and whether it asks for the password (control.ini).
#pragma once

#include "win16/types.h"

inline constexpr UINT kMinDelayMinutes = 1;
inline constexpr UINT kMaxDelayMinutes = 99;

struct SaverSettings {
  BOOL active;
  UINT delayMinutes;
  BOOL passwordProtected;
};

SaverSettings ReadSaverSettings();
// FALSE when a file could not be written.
BOOL WriteSaverSettings(const SaverSettings& settings);
