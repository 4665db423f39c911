// The Desktop program's resources and its module, as the loader sees them.
#pragma once

#include <cstddef>

#include "win16/kernel/module.h"
#include "win16/kernel/resource.h"

inline constexpr size_t desktopDialogCount = 2;
extern const DialogTemplate desktopDialogs[desktopDialogCount];

inline constexpr size_t desktopStringCount = 14;
extern const StringResource desktopStrings[desktopStringCount];

extern const Win16LaunchDescription desktopLaunch;

// The executable module NFDESK.
extern const Win16Module desktopModule;
