// The module's resources and its definition, as the loader sees them.
#pragma once

#include <cstddef>

#include "win16/kernel/module.h"
#include "win16/kernel/resource.h"

inline constexpr size_t nightfogDialogCount = 3;
extern const DialogTemplate nightfogDialogs[nightfogDialogCount];

inline constexpr size_t nightfogStringCount = 5;
extern const StringResource nightfogStrings[nightfogStringCount];

// What the launcher must know to run the module from the command line.
extern const Win16LaunchDescription nightfogLaunch;

// The executable module NIGHTFOG: names, exports, entry point and resources.
extern const Win16Module nightfogModule;
